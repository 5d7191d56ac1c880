// The token in the system keychain: never in the settings file, back after a restart, and a
// token left in the file by an older installation moved into the keychain.
#include "AccountTestSupport.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"
#include "account/TokenVault.h"

#include <QProcess>
#include <QTest>

class TestKeychain : public QObject {
    Q_OBJECT

public:
    // What the settings gateway holds, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSettings(registry); }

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

    void sessionWithItsTokenSurvivesARestart() {
        SharedUtil::put(SharedKey::userId, QStringLiteral("u-kc"));
        SharedUtil::put(SharedKey::cover, QStringLiteral("kc.png"));
        SharedUtil::put(SharedKey::token, QStringLiteral("kc-secret-9"));
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey::userId, QString()), QStringLiteral("u-kc"));
        QCOMPARE(SharedUtil::getString(SharedKey::cover, QString()), QStringLiteral("kc.png"));
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("kc-secret-9"));
        QVERIFY(!settingsFileBytes().contains("kc-secret-9"));
    }

    // Start-up reads the token before the store opens; opening takes that answer, even when the
    // keychain has changed since (the jobs run in order on the keychain's thread).
    void openTakesTheTokenReadAhead() {
        SharedUtil::put(SharedKey::userId, QStringLiteral("u-ahead"));
        SharedUtil::put(SharedKey::token, QStringLiteral("ahead-1"));
        QCoro::waitFor(SharedUtil::flushKeychain());
        SharedUtil::closeForTests();
        SharedUtil::readAhead();
        QVERIFY(QCoro::waitFor(SystemTokenVault().write(QStringLiteral("ahead-2"))));
        QCoro::waitFor(SharedUtil::open());
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("ahead-1"));
        QCOMPARE(SharedUtil::getString(SharedKey::userId, QString()), QStringLiteral("u-ahead"));
        QVERIFY(SharedUtil::tokenPersists());
        // A later opening reads again.
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("ahead-2"));
    }

    void keychainThatStopsTakingTheTokenTakesTheSessionAlong() {
        SharedUtil::put(SharedKey::userId, QStringLiteral("u-lost"));
        SharedUtil::put(SharedKey::cover, QStringLiteral("lost.png"));
        QCoro::waitFor(SharedUtil::flushKeychain());
        // The keyring of this test's own bus goes away while the application runs.
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                   QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        QVERIFY(ask.waitForFinished(5000));
        const QString reply = QString::fromLatin1(ask.readAllStandardOutput());
        const qsizetype at = reply.indexOf(QLatin1String("uint32 "));
        QVERIFY2(at >= 0, qPrintable(reply));
        const qint64 pid = reply.mid(at + 7).trimmed().toLongLong();
        QVERIFY(pid > 1);
        QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QString::number(pid)}), 0);
        QTest::qWait(300);
        SharedUtil::put(SharedKey::token, QStringLiteral("kc-unkept"));
        QCoro::waitFor(SharedUtil::flushKeychain());
        QVERIFY(!SharedUtil::tokenPersists());
        // Still signed in for this run, but nothing of the session is left in the file.
        QCOMPARE(SharedUtil::getString(SharedKey::userId, QString()), QStringLiteral("u-lost"));
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("kc-unkept"));
        QVERIFY(!settingsFileBytes().contains("u-lost"));
        QVERIFY(!settingsFileBytes().contains("lost.png"));
        QVERIFY(!settingsFileBytes().contains("kc-unkept"));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
