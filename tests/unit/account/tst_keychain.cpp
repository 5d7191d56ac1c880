// The token in the system keychain: never in the settings file, back after a restart, and a
// token left in the file by an older installation moved into the keychain.
#include "AccountTestSupport.h"

#include <QTest>

class TestKeychain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useApplicationNames();
        QCoro::waitFor(SharedUtil::open());
        if (!SharedUtil::tokenPersists())
            QFAIL("no Secret Service on the private session bus; the test wrapper should start one");
    }

    void tokenLivesInTheKeychainOnly() {
        SharedUtil::put(SharedKey::token, QStringLiteral("kc-secret-1"));
        SharedUtil::put(SharedKey::userId, QStringLiteral("u1"));
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("kc-secret-1"));
        QVERIFY(!settingsFileBytes().contains("kc-secret"));
        QVERIFY(settingsFileBytes().contains("userI=u1"));

        SharedUtil::remove(SharedKey::token);
        restartStore();
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token).has_value());
    }

    void lastWriteWins() {
        SharedUtil::put(SharedKey::token, QStringLiteral("a"));
        SharedUtil::put(SharedKey::token, QStringLiteral("b"));
        SharedUtil::remove(SharedKey::token);
        SharedUtil::put(SharedKey::token, QStringLiteral("c"));
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("c"));
    }

    void legacyTokenMovesToTheKeychain() {
        SharedUtil::remove(SharedKey::token);
        QCoro::waitFor(SharedUtil::flushKeychain());
        SharedUtil::closeForTests();
        writeRaw(QStringLiteral("token"), QStringLiteral("legacy-kc"));
        QCoro::waitFor(SharedUtil::open());
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("legacy-kc"));
        QVERIFY(!settingsFileBytes().contains("legacy-kc"));
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("legacy-kc"));
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
