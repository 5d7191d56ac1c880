// The start-up order and what a failing step stops.
#include "RegistryTestMain.h"
#include "shell/Startup.h"

#include <QTest>

#include <stdexcept>

namespace {

class RecordingSteps final : public StartupSteps {
public:
    QStringList order;
    QString failAt;
    bool throwInstead = false;

    QCoro::Task<bool> step(const QString& name) {
        order << name;
        if (name == failAt && throwInstead)
            throw std::runtime_error("disk on fire");
        co_return name != failAt;
    }

    void initBinding() override { order << "binding"; }
    void initMediaEngine() override { order << "media engine"; }
    QCoro::Task<bool> openObjectStore() override { return step("object store"); }
    QCoro::Task<bool> startMediaSession() override { return step("media session"); }
    QCoro::Task<bool> openSettings() override { return step("settings"); }
    bool showRoot() override {
        order << "root";
        return failAt != "root";
    }
    void startWordDatabase() override { order << "word database"; }
    bool registerWindowReady() override {
        order << "window ready";
        return failAt != "window ready";
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void order_data() {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<bool>("throwInstead");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("exitCode");
        const QStringList all{"binding",  "media engine", "object store",  "media session",
                              "settings", "root",         "word database", "window ready"};
        QTest::newRow("all steps") << QString() << false << all << int(Startup::Outcome::started) << 0;
        // The window still opens: the store and the settings then last for this run only.
        QTest::newRow("object store fails")
            << "object store" << false << all << int(Startup::Outcome::started) << 0;
        QTest::newRow("object store throws")
            << "object store" << true << all << int(Startup::Outcome::started) << 0;
        QTest::newRow("media session throws")
            << "media session" << true << all.mid(0, 4) << int(Startup::Outcome::mediaSessionFailed) << 2;
        QTest::newRow("settings fail") << "settings" << false << all << int(Startup::Outcome::started) << 0;
        QTest::newRow("root cannot be created")
            << "root" << false << all.mid(0, 6) << int(Startup::Outcome::rootFailed) << 1;
        QTest::newRow("window cannot be prepared")
            << "window ready" << false << all << int(Startup::Outcome::windowFailed) << 2;
    }

    void order() {
        QFETCH(QString, failAt);
        QFETCH(bool, throwInstead);
        QFETCH(QStringList, expected);
        QFETCH(int, outcome);
        QFETCH(int, exitCode);
        RecordingSteps steps;
        steps.failAt = failAt;
        steps.throwInstead = throwInstead;
        const Startup::Outcome result = QCoro::waitFor(Startup::run(steps));
        QCOMPARE(steps.order, expected);
        QCOMPARE(int(result), outcome);
        QCOMPARE(Startup::exitCode(result), exitCode);
        // Every outcome has its own line in the log.
        QVERIFY(!Startup::describe(result).isEmpty());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
