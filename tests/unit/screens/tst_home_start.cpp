// How the home page starts: which frames count as drawn, and the request made ahead of the
// first load while the window draws its first frames.

#include "ApiTestSupport.h"
#include "FakeUiDoors.h"
#include "FixtureServer.h"
#include "RecordingPlayer.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/ApiHttpClient.h"
#include "api/ApiModule.h"
#include "api/HomeProvider.h"
#include "api/VersionProvider.h"
#include "base/Strings.h"
#include "kit/ServiceRegistry.h"
#include "screens/DrawnFrames.h"
#include "screens/HomeController.h"
#include "screens/JumpNavigation.h"
#include "screens/UpdateCheck.h"
#include "shell/PrivacyConsent.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

class CountingUpdateCheck final : public UpdateCheck {
public:
    explicit CountingUpdateCheck(VersionProvider& versions)
        : UpdateCheck(versions, *testsupport::navigator()) {}

    int runs = 0;
    QCoro::Task<> run() override {
        ++runs;
        co_return;
    }
};

const QByteArray oneSection =
    R"({"errorCode":"0","msg":"","list":[{"type":"song","title":"t","content":[{"text":"a","photos":""}]}]})";

} // namespace

class HomeStartTest : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private slots:
    void initTestCase() { resetSession(); }

    void init() {
        resetSession();
        _doors = std::make_unique<FakeUiDoors>();
        _server = std::make_unique<FixtureServer>();
        QVERIFY(_server->listen());
        auto http = std::make_shared<ApiHttpClient>(ApiHttpClient::BaseAddress{_server->base()});
        _mark = kit::ServiceRegistry::current().mark();
        registerApi(kit::ServiceRegistry::current(), *testsupport::session(), http);
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
    }

    void cleanup() {
        kit::ServiceRegistry::current().closeSince(_mark);
        _server.reset();
        _doors.reset();
    }

    // What happens to the window, in order: A/D the watcher turns active/inactive, S the renderer
    // takes over the items, P it presents a frame, W the watcher is moved to another window,
    // E the items' thread handles what was sent to it. Then the frames reported as drawn.
    void drawnFrames_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("drawn");
        QTest::newRow("a frame of the renderer's own") << "A P E" << 0;
        QTest::newRow("a synchronised frame") << "A S P E" << 1;
        QTest::newRow("renderer's frames after it") << "A S P P P E" << 1;
        QTest::newRow("each synchronised frame") << "A S P E S P E" << 2;
        QTest::newRow("synchronised before turning active") << "S A P E" << 0;
        QTest::newRow("presented before turning active, handled after") << "S P A E" << 0;
        QTest::newRow("inactive when handled") << "A S P D E" << 0;
        QTest::newRow("inactive frames, then a new one") << "A D S P E A S P E" << 1;
        QTest::newRow("a frame of the window left behind") << "A S P W E" << 0;
        QTest::newRow("the new window's frames") << "A W S P E" << 1;
    }

    void drawnFrames() {
        QFETCH(QString, events);
        QFETCH(int, drawn);
        QQuickWindow first;
        QQuickWindow second;
        DrawnFrames frames;
        frames.setWindow(&first);
        QSignalSpy spy(&frames, &DrawnFrames::drawn);
        for (const QString& event : events.split(QLatin1Char(' '))) {
            QQuickWindow* window = frames.window();
            if (event == QLatin1String("A"))
                frames.setActive(true);
            else if (event == QLatin1String("D"))
                frames.setActive(false);
            else if (event == QLatin1String("S"))
                emit window->afterSynchronizing();
            else if (event == QLatin1String("P"))
                emit window->frameSwapped();
            else if (event == QLatin1String("W"))
                frames.setWindow(&second);
            else if (event == QLatin1String("E"))
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), drawn);
    }

    // With the consent stored, the sections are asked for as the controller is made; nothing of
    // the reply shows before the page has been drawn and started, and its first load takes it,
    // success or failure, without asking again.
    void theFirstLoadTakesTheRequestMadeAhead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<BaseController::Status>("page");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("sections") << 200 << oneSection << BaseController::Status::Content << QStringList();
        QTest::newRow("no sections") << 200 << QByteArray(R"({"errorCode":"0","msg":"","list":[]})")
                                     << BaseController::Status::Empty << QStringList();
        QTest::newRow("the service's error") << 200 << QByteArray(R"({"errorCode":"5","msg":"down"})")
                                             << BaseController::Status::Error << QStringList{"dialog:down"};
        QTest::newRow("server failure")
            << 500 << QByteArray("{}") << BaseController::Status::Error
            << QStringList{QStringLiteral("toast:%1").arg(Strings::tr("system_error"))};
    }

    void theFirstLoadTakesTheRequestMadeAhead() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(BaseController::Status, page);
        QFETCH(QStringList, shown);
        _server->answerAlways(body, status, status == 200 ? "OK" : "Internal Server Error");
        RecordingPlayer player;
        JumpNavigation jumps(player.service(), *testsupport::session());
        PrivacyConsent privacy;
        CountingUpdateCheck check(kit::ServiceRegistry::current().get<VersionProvider>());
        HomeController home(homeProvider(), *testsupport::session(), jumps, privacy, &check);
        QVERIFY(home.hasEarlyRequest());
        QTRY_COMPARE(_server->requests.size(), 1);
        QCOMPARE(_server->requests.first().path, QByteArray("/home/homelist"));
        QTest::qWait(200); // the reply is in
        QVERIFY(!home.started());
        QVERIFY(home.isLoading());
        QVERIFY2(_doors->events.isEmpty(), qPrintable(_doors->events.join(QLatin1Char(','))));
        QCOMPARE(check.runs, 0);

        home.onFrameDrawn(); // the page in its loading state is on the screen
        QTRY_COMPARE(home.status(), page);
        QVERIFY(!home.hasEarlyRequest());
        QCOMPARE(_doors->events, shown);
        QCOMPARE(check.runs, 1);
        QCOMPARE(_server->requests.size(), 1);

        // Later loads ask the service.
        home.onRefresh();
        QTRY_COMPARE(_server->requests.size(), 2);
    }

    void nothingIsAskedAheadWithoutConsent() {
        SharedUtil::remove(SharedKey::privacyAgreed);
        _server->answerAlways(oneSection);
        RecordingPlayer player;
        JumpNavigation jumps(player.service(), *testsupport::session());
        PrivacyConsent privacy;
        HomeController home(homeProvider(), *testsupport::session(), jumps, privacy, nullptr);
        QVERIFY(!home.hasEarlyRequest());
        QTest::qWait(200);
        QCOMPARE(_server->requests.size(), 0);
    }

    // A reply asked for another user is not shown: the first load asks again.
    void aSignInSinceTheRequestAsksAgain() {
        _server->answerAlways(oneSection);
        RecordingPlayer player;
        JumpNavigation jumps(player.service(), *testsupport::session());
        PrivacyConsent privacy;
        HomeController home(homeProvider(), *testsupport::session(), jumps, privacy, nullptr);
        QTRY_COMPARE(_server->requests.size(), 1);
        QVERIFY(!_server->requests.first().body.contains("\"userid\""));
        UserUtil::login(QStringLiteral("77"), QString(), QStringLiteral("token77"));
        home.onFrameDrawn();
        QTRY_COMPARE(home.status(), BaseController::Status::Content);
        QCOMPARE(_server->requests.size(), 2);
        QVERIFY(_server->requests.last().body.contains("\"userid\":\"77\""));
        UserUtil::logoutMute();
    }

private:
    static HomeProvider& homeProvider() { return kit::ServiceRegistry::current().get<HomeProvider>(); }

    quint64 _mark = 0;
    std::unique_ptr<FakeUiDoors> _doors;
    std::unique_ptr<FixtureServer> _server;
};

TAVELO_TEST_MAIN(HomeStartTest)
#include "tst_home_start.moc"
