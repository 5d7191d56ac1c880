// The settings store: stored names, defaults, the device id, and the token when no keychain
// service is reachable.
#include "AccountTestSupport.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include <QRegularExpression>
#include <QTest>
#include <QUuid>

class TestSettings : public QObject {
    Q_OBJECT

public:
    // What the settings gateway holds, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSettings(registry); }

private slots:
    void initTestCase() {
        // No session bus: the keychain cannot be reached.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        useApplicationNames();
    }

    void init() {
        SharedUtil::closeForTests();
        QFile::remove(SharedUtil::fileName());
        QCoro::waitFor(SharedUtil::open());
    }

    void valuesAreStoredUnderTheirNames_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("play mode") << int(SharedKey::playMode) << "playMode";
        QTest::newRow("playing song") << int(SharedKey::playingSongId) << "playingSongId";
        QTest::newRow("privacy") << int(SharedKey::privacyAgreed) << "privacyAgreed";
    }

    void valuesAreStoredUnderTheirNames() {
        QFETCH(int, key);
        QFETCH(QString, storedName);
        SharedUtil::put(SharedKey(key), QStringLiteral("v-1"));
        restartStore();
        QCOMPARE(SharedUtil::getString(SharedKey(key), QString()), QStringLiteral("v-1"));
        QSettings raw(SharedUtil::fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value(storedName).toString(), QStringLiteral("v-1"));
    }

    void defaultsApplyWhenNothingIsStored() {
        QCOMPARE(SharedUtil::getString(SharedKey::playMode, QStringLiteral("loop")), QStringLiteral("loop"));
        QCOMPARE(SharedUtil::getDouble(), 1.0);
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::cover).has_value());
        SharedUtil::put(SharedKey::volume, 0.25);
        restartStore();
        QCOMPARE(SharedUtil::getDouble(), 0.25);
        SharedUtil::put(SharedKey::cover, QStringLiteral("x"));
        SharedUtil::remove(SharedKey::cover);
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::cover).has_value());
    }

    void deviceIdIsAVersion4UuidThatSurvivesARestart() {
        const QString id = SharedUtil::getDeviceId();
        static const QRegularExpression v4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(v4.match(id).hasMatch(), qPrintable(id));
        QCOMPARE(SharedUtil::getDeviceId(), id);
        restartStore();
        QCOMPARE(SharedUtil::getDeviceId(), id);
    }

    void storedDeviceIdThatIsNoUuidIsReplaced_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a uuid") << uuid << true;
        QTest::newRow("a uuid in braces") << QLatin1Char('{') + uuid + QLatin1Char('}') << true;
        QTest::newRow("a word") << QStringLiteral("my-computer") << false;
        QTest::newRow("a uuid with more after it") << uuid + QStringLiteral("0") << false;
        QTest::newRow("a uuid followed by megabytes")
            << uuid + QString(4 * 1024 * 1024, QLatin1Char('x')) << false;
        QTest::newRow("a uuid with a line break") << uuid.left(35) + QLatin1Char('\n') << false;
    }
    void storedDeviceIdThatIsNoUuidIsReplaced() {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        SharedUtil::put(SharedKey::deviceId, stored);
        restartStore();
        const QString id = SharedUtil::getDeviceId();
        if (kept) {
            QCOMPARE(id, stored);
            return;
        }
        QCOMPARE(id.size(), 36);
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(SharedUtil::getString(SharedKey::deviceId, QString()), id);
        restartStore();
        QCOMPARE(SharedUtil::getDeviceId(), id);
    }

    void withoutKeychainTheTokenLivesForThisRunOnly() {
        QVERIFY(!SharedUtil::tokenPersists());
        SharedUtil::put(SharedKey::token, QStringLiteral("secret-token"));
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::token),
                 std::optional<QString>(QStringLiteral("secret-token")));
        QVERIFY(!settingsFileBytes().contains("secret-token"));
        restartStore();
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token).has_value());
        SharedUtil::put(SharedKey::token, QStringLiteral("t2"));
        SharedUtil::remove(SharedKey::token);
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token).has_value());
    }

    void tokenLeftInTheFileStaysUntilAKeychainTakesIt() {
        SharedUtil::closeForTests();
        writeRaw(QStringLiteral("token"), QStringLiteral("legacy-secret"));
        QVERIFY(settingsFileBytes().contains("legacy-secret"));
        QCoro::waitFor(SharedUtil::open());
        // Served for this run; with no keychain to take it, erasing it would lose it.
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("legacy-secret"));
        QVERIFY(settingsFileBytes().contains("legacy-secret"));
    }

    void withoutKeychainTheWholeSessionLastsForThisRun() {
        SharedUtil::put(SharedKey::userId, QStringLiteral("u-77"));
        SharedUtil::put(SharedKey::cover, QStringLiteral("https://x/a.png"));
        SharedUtil::put(SharedKey::token, QStringLiteral("tok-77"));
        QCOMPARE(SharedUtil::getString(SharedKey::userId, QString()), QStringLiteral("u-77"));
        QCOMPARE(SharedUtil::getString(SharedKey::cover, QString()), QStringLiteral("https://x/a.png"));
        const QByteArray bytes = settingsFileBytes();
        QVERIFY(!bytes.contains("u-77") && !bytes.contains("a.png") && !bytes.contains("tok-77"));
        restartStore();
        // Cleanly signed out: no user shown without a token.
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::userId).has_value());
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::cover).has_value());
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token).has_value());
    }

    void storedSessionWithoutItsTokenStartsSignedOut() {
        // Left by an earlier run whose token is in a keychain that is gone now.
        SharedUtil::closeForTests();
        writeRaw(QStringLiteral("userI"), QStringLiteral("u-old"));
        writeRaw(QStringLiteral("cover"), QStringLiteral("old.png"));
        QCoro::waitFor(SharedUtil::open());
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::userId).has_value());
        QVERIFY(!settingsFileBytes().contains("u-old"));
        QVERIFY(!settingsFileBytes().contains("old.png"));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
