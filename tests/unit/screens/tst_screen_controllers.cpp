// Page controllers without a window, built from what their constructors take, against a local
// fixture of the service: what a page shows when answers overtake each other, and what the
// album page lets its owner do.

#include "ApiTestSupport.h"
#include "FakeUiDoors.h"
#include "FixtureServer.h"
#include "RecordingPlayer.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiHttpClient.h"
#include "api/SearchProvider.h"
#include "base/Strings.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "screens/AlbumController.h"
#include "screens/JumpNavigation.h"
#include "screens/SearchController.h"
#include "shell/TaveloPage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray searchReply(const char* song, const char* singer) {
    return QByteArray(R"({"errorCode":"0","list":[{"id":")") + song +
           R"(","name":"n","sn":"s"}],"singer":[{"id":")" + singer + R"(","name":"n","photos":""}]})";
}

// The album "a1" of user "u1" with the songs x, y, x (one song may stand in an album twice).
const QByteArray ownAlbum =
    R"({"errorCode":"0","album":{"id":"a1","type":"1","ids":"7","userid":"u1","fnum":"0","photos":""},)"
    R"("list":[{"id":"x","name":"n","sn":"s"},{"id":"y","name":"n","sn":"s"},{"id":"x","name":"n","sn":"s"}]})";

QStringList songIds(const AlbumController& album) {
    QStringList ids;
    if (album.value())
        for (const SongBo& song : album.value()->songs)
            ids << song.id;
    return ids;
}

QJsonObject bodyOf(const FixtureServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class ScreenControllersTest : public QObject {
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
        _http = std::make_shared<ApiHttpClient>(ApiHttpClient::BaseAddress{_server->base()});
        _player = std::make_unique<RecordingPlayer>();
        testsupport::navigator()->reset();
        std::vector<kit::RoutePage> pages;
        for (const TaveloPage& page : TaveloPage::values())
            pages.push_back(kit::RoutePage{page.path(), QUrl(), nullptr, nullptr, true});
        testsupport::navigator()->setPages(std::move(pages));
    }

    void cleanup() {
        _player.reset();
        _http.reset();
        _server.reset();
        _doors.reset();
        UserUtil::logoutMute();
    }

    // A search overtaken by a later one: its answer, arriving last, is not shown, and what the
    // rows open or play comes from the answer on the page.
    void anOvertakenSearchAnswerIsDropped() {
        _server->handler = [](const FixtureServer::Request& request) {
            FixtureServer::Answer answer;
            if (bodyOf(request).value(QLatin1String("str")).toString() == QLatin1String("first")) {
                answer.body = searchReply("old-song", "old-singer");
                answer.delayMs = 400;
            } else {
                answer.body = searchReply("new-song", "new-singer");
            }
            return answer;
        };
        SearchProvider provider(_http, *testsupport::session());
        JumpNavigation jumps(_player->service(), *testsupport::session());
        SearchController search(provider, jumps, _player->service());
        search.setQuery(QStringLiteral("first"));
        search.search();
        QTRY_COMPARE(_server->requests.size(), 1);
        search.setQuery(QStringLiteral("second"));
        search.search();
        QTRY_COMPARE(search.status(), BaseController::Status::Content);
        QCOMPARE(search.value()->list.first().id, QStringLiteral("new-song"));
        QTest::qWait(600); // the first answer is in
        QCOMPARE(_server->requests.size(), 2);
        QCOMPARE(search.status(), BaseController::Status::Content);
        QCOMPARE(search.value()->list.first().id, QStringLiteral("new-song"));
        QCOMPARE(search.value()->singer.first().id, QStringLiteral("new-singer"));

        search.playSong(0);
        QCOMPARE(_player->played(), QStringList{QStringLiteral("new-song")});
        search.openSinger(0);
        QTRY_COMPARE(testsupport::navigator()->names(), QStringList{QStringLiteral("/singer?id=new-singer")});
        QVERIFY(_doors->events.isEmpty());
    }

    // Only the album's owner may remove its songs, and the page follows the session: signing in
    // or out after the album has loaded changes it at once.
    void onlyTheOwnerMayRemoveSongs_data() {
        QTest::addColumn<QString>("user"); // signed in as the page loads ("" signed out)
        QTest::addColumn<bool>("deletable");
        QTest::addColumn<QString>("then"); // signed in afterwards ("-": signed out)
        QTest::addColumn<bool>("deletableThen");
        QTest::newRow("owner, then signed out") << "u1" << true << "-" << false;
        QTest::newRow("someone else, then the owner") << "u2" << false << "u1" << true;
        QTest::newRow("signed out, then the owner") << "" << false << "u1" << true;
        QTest::newRow("owner, then someone else") << "u1" << true << "u2" << false;
    }

    void onlyTheOwnerMayRemoveSongs() {
        QFETCH(QString, user);
        QFETCH(bool, deletable);
        QFETCH(QString, then);
        QFETCH(bool, deletableThen);
        _server->answerAlways(ownAlbum);
        if (!user.isEmpty())
            UserUtil::login(user, QString(), QStringLiteral("t"));
        AlbumProvider albums(_http, *testsupport::session());
        AlbumController album(QStringLiteral("a1"), albums, *testsupport::session(), _player->service());
        QSignalSpy changes(&album, &AlbumController::canDeleteChanged);
        album.onReload();
        QTRY_COMPARE(album.status(), BaseController::Status::Content);
        QCOMPARE(album.canDelete(), deletable);

        changes.clear();
        if (then == QLatin1String("-"))
            UserUtil::logoutMute();
        else
            UserUtil::login(then, QString(), QStringLiteral("t"));
        QCOMPARE(album.canDelete(), deletableThen);
        QCOMPARE(changes.size(), deletable == deletableThen ? 0 : 1);
    }

    // Removing a song from one's album: after the confirmation, every row of the song goes,
    // once the service has agreed; a cancelled confirmation or a refusal changes nothing.
    void removingASong_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QByteArray>("reply"); // the service's answer to the removal
        QTest::addColumn<QStringList>("songs");
        QTest::addColumn<int>("removals"); // removal requests sent
        QTest::addColumn<QStringList>("shown");
        const QByteArray done = R"({"errorCode":"0"})";
        const QString question =
            QStringLiteral("dialog:") + Strings::tr(QStringLiteral("delete_song_warning"));
        QTest::newRow("confirmed") << true << done << QStringList{"y"} << 1
                                   << QStringList{question, "closed"};
        QTest::newRow("cancelled") << false << done << QStringList{"x", "y", "x"} << 0
                                   << QStringList{question, "closed"};
        QTest::newRow("refused") << true << QByteArray(R"({"errorCode":"3","msg":"no"})")
                                 << QStringList{"x", "y", "x"} << 1
                                 << QStringList{question, "closed", "dialog:no", "closed"};
    }

    void removingASong() {
        QFETCH(bool, confirm);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, songs);
        QFETCH(int, removals);
        QFETCH(QStringList, shown);
        _server->handler = [reply](const FixtureServer::Request& request) {
            FixtureServer::Answer answer;
            answer.body = request.path == "/Palbum/deleteAlbumMusic" ? reply : ownAlbum;
            return answer;
        };
        UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t"));
        AlbumProvider albums(_http, *testsupport::session());
        AlbumController album(QStringLiteral("a1"), albums, *testsupport::session(), _player->service());
        album.onReload();
        QTRY_COMPARE(album.status(), BaseController::Status::Content);

        _doors->holdDialogs = true;
        // The confirmation is answered as the row says; a failure's message is acknowledged.
        connect(_doors.get(), &FakeUiDoors::dialogOpened, this, [this, confirm] {
            const bool question = _doors->dialogs.size() == 1;
            const MongolDialogOptions options = _doors->dialogs.last().options;
            QTimer::singleShot(0, this, [this, options, confirm, question] {
                if (!question)
                    _doors->closeDialog({});
                else if (confirm)
                    options.onConfirm();
                else
                    options.onCancel();
            });
        });
        bool ended = false;
        [](AlbumController& page, bool& done) -> QCoro::Task<> {
            co_await page.deleteMusic(QStringLiteral("x"));
            done = true;
        }(album, ended);
        QTRY_VERIFY(ended);
        QCOMPARE(_doors->events, shown);
        QCOMPARE(songIds(album), songs);
        QList<FixtureServer::Request> sent = _server->requests;
        sent.removeIf([](const FixtureServer::Request& r) { return r.path != "/Palbum/deleteAlbumMusic"; });
        QCOMPARE(sent.size(), removals);
        if (removals > 0) {
            QCOMPARE(bodyOf(sent.first()).value(QLatin1String("songid")).toString(), QStringLiteral("x"));
            QCOMPARE(bodyOf(sent.first()).value(QLatin1String("albumid")).toString(), QStringLiteral("7"));
        }
    }

private:
    std::unique_ptr<FakeUiDoors> _doors;
    std::unique_ptr<FixtureServer> _server;
    std::shared_ptr<ApiHttpClient> _http;
    std::unique_ptr<RecordingPlayer> _player;
};

TAVELO_TEST_GUILESS_MAIN(ScreenControllersTest)
#include "tst_screen_controllers.moc"
