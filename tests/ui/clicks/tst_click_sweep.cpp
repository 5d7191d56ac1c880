// One click, one receiver: each row clicks one control where it stands in the window, with a
// tap handler lying under everything, and checks that exactly the control's own effect
// happened: the pages on the stack, the dialogs, the song, the like, the share, what opened,
// the requests to the stand-in service, and nothing reached the tap handler underneath.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "PlaybackFakes.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/SongProvider.h"
#include "api/VersionProvider.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "playback/ApiSongSource.h"
#include "playback/PlayService.h"
#include "root/Pages.h"
#include "screens/HomeController.h"
#include "screens/MeController.h"
#include "screens/Playing.h"
#include "screens/PlayingController.h"
#include "screens/ShareDoor.h"
#include "screens/UpdateCheck.h"
#include "shell/FrameUtil.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

class NoUpdateCheck final : public UpdateCheck {
public:
    explicit NoUpdateCheck(VersionProvider& versions)
        : UpdateCheck(versions, *testsupport::navigator()) {}
    QCoro::Task<> run() override { co_return; }
};

class CountingShare final : public ShareDoor {
public:
    explicit CountingShare(int* count)
        : _count(count) {}
    void share(const QString&) override { ++*_count; }

private:
    int* _count;
};

// Where a row starts.
enum class Screen { Home, Me, MeMenu, MeDeleteDialog, Playing, PlayingAlbumPanel };

// What one click must do; everything not named here must stay as it was.
struct Expect {
    QString top;     // the route on top afterwards (a prefix); empty: the stack stays
    QString closed;  // a route that must have left the stack ("album" for the deleted album's)
    int dialogs = 0; // dialogs opened (+) or closed (-)
    int opens = 0;   // songs the engine is given
    int pauses = 0;
    bool likeToggles = false;
    int shares = 0;
    QString shows;   // an item that is visible afterwards and was not before
    QString hides;   // an item that was visible and is no more
    QString request; // a request the service receives
};

struct Row {
    const char* name;
    Screen screen;
    const char* control;
    Expect expect;
};

// A row names only what its click changes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {"home: a song card plays it", Screen::Home, "songCard", {.opens = 1}},
        {"Me: an album tile opens the album", Screen::Me, "albumTileTitle", {.top = "/album?"}},
        {"Me: the tile's menu opens the menu alone",
         Screen::Me,
         "albumTileMenu",
         {.shows = "albumTileDelete"}},
        {"Me: the user's menu", Screen::Me, "userMenu", {.shows = "logoutItem"}},
        {"Me: delete asks first",
         Screen::MeMenu,
         "albumTileDelete",
         {.dialogs = 1, .hides = "albumTileDelete"}},
        {"dialog: cancel keeps the album", Screen::MeDeleteDialog, "cancelButton", {.dialogs = -1}},
        {"dialog: confirm deletes and closes its page",
         Screen::MeDeleteDialog,
         "confirmButton",
         {.closed = "album", .dialogs = -1, .request = "/palbum/deleteAlbum"}},
        {"playing: like", Screen::Playing, "likeButton", {.likeToggles = true}},
        {"playing: share", Screen::Playing, "shareButton", {.shares = 1}},
        {"playing: add to album opens the picker",
         Screen::Playing,
         "addAlbumButton",
         {.shows = "albumEntry"}},
        {"playing: collapse", Screen::Playing, "collapseButton", {.dialogs = -1, .hides = "likeButton"}},
        {"playing: pause", Screen::Playing, "playPauseButton", {.pauses = 1}},
        {"playing: the picker's album takes the song",
         Screen::PlayingAlbumPanel,
         "albumEntry",
         {.hides = "albumEntry", .request = "/Palbum/addmusic"}},
        {"playing: the picker's new album asks a name",
         Screen::PlayingAlbumPanel,
         "createNewAlbum",
         {.dialogs = 1, .hides = "albumEntry"}},
    };
    return table;
}
#pragma GCC diagnostic pop

const char* probeQml = R"(
import QtQuick
Item {
    property int taps: 0
    z: -1
    TapHandler { onTapped: parent.taps++ }
}
)";

} // namespace

class TestClickSweep : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;
    FakeDownloads _downloads;
    FakeEngine* _engine = nullptr;
    int _shares = 0;
    std::unique_ptr<CountingShare> _share;

    QStringList requestPaths() {
        QStringList paths;
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& entry : log)
            paths << entry.toObject().value(QStringLiteral("path")).toString();
        return paths;
    }

    // A demo user who has created an album.
    void signIn() {
        const QJsonObject session = _server.control("POST", QStringLiteral("session"), {{"user", "9001"}});
        const QString token = session.value(QStringLiteral("token")).toString();
        QVERIFY(!token.isEmpty());
        _server.call(QStringLiteral("/Palbum/addAlbum"),
                     {{QStringLiteral("name"), QStringLiteral("\uE2F1\uE276")}}, token,
                     QStringLiteral("9001"));
        UserUtil::login(QStringLiteral("9001"), QString(), token);
    }

    void registerServices() {
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        registerApi(registry, *testsupport::session());
        registry.put<UpdateCheck>(std::make_unique<NoUpdateCheck>(registry.get<VersionProvider>()), QString(), true);
        PlayService::Dependencies deps;
        deps.makeEngine = [this] {
            auto engine = std::make_unique<FakeEngine>();
            _engine = engine.get();
            return engine;
        };
        deps.songs = std::make_shared<ApiSongSource>(registry.get<SongProvider>(), registry.get<AlbumProvider>());
        deps.downloads = &_downloads;
        auto* service = registry.put<PlayService>(std::make_unique<PlayService>(deps), QString(), true);
        service->start();
        _share = std::make_unique<CountingShare>(&_shares);
        kit::Navigator& navigator = *testsupport::navigator();
        Playing* playing = registry.put<Playing>(
            std::make_unique<Playing>(navigator,
                                      [this, &registry, &navigator, service] {
                                          return std::make_unique<PlayingController>(
                                              _share.get(), registry.get<AlbumProvider>(), *service, navigator,
                                              *testsupport::session());
                                      }),
            QString(), true);
        registry.putUnowned<PlayingOpener>(*playing, QString(), true);
    }

    static PlayService* player() { return kit::ServiceRegistry::current().find<PlayService>(); }

    // The first visible item of that name, or the last (the playing page's over the frame's).
    static QQuickItem* visible(AppScene& scene, const QString& name, bool last = false) {
        const QList<QQuickItem*> items = scene.findVisible(name);
        return items.isEmpty() ? nullptr : last ? items.last() : items.first();
    }

    static void press(AppScene& scene, QQuickItem* item) {
        const QPoint at = scene.sceneRect(item).center().toPoint();
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier, at, 40);
        QCoreApplication::processEvents();
    }

    bool waitVisible(AppScene& scene, const QString& name, int timeout = 10000) {
        return QTest::qWaitFor([&] { return visible(scene, name) != nullptr; }, timeout);
    }

    bool openMe(AppScene& scene) {
        testsupport::navigator()->push(QStringLiteral("/tab/me"));
        return waitVisible(scene, QStringLiteral("albumTileMenu"));
    }

    // The user's created album, opened once so that its page lies under the Me page.
    bool openMeOverItsAlbum(AppScene& scene) {
        if (!openMe(scene))
            return false;
        press(scene, visible(scene, QStringLiteral("albumTileTitle")));
        if (!QTest::qWaitFor([] { return testsupport::navigator()->currentName().startsWith("/album?"); },
                             5000))
            return false;
        testsupport::navigator()->push(QStringLiteral("/tab/me"));
        if (!waitVisible(scene, QStringLiteral("albumTileMenu")))
            return false;
        press(scene, visible(scene, QStringLiteral("albumTileMenu")));
        return waitVisible(scene, QStringLiteral("albumTileDelete"), 3000);
    }

    bool openPlaying(AppScene& scene) {
        if (!waitVisible(scene, QStringLiteral("songCard")))
            return false;
        press(scene, visible(scene, QStringLiteral("songCard")));
        if (!QTest::qWaitFor([this] { return _engine && !_engine->opened.isEmpty(); }, 10000))
            return false;
        _engine->reportsDuration(std::chrono::seconds(300));
        _engine->reportsPlaying(true);
        QQuickItem* cover = visible(scene, QStringLiteral("playingCover"));
        if (!cover)
            return false;
        press(scene, cover);
        return QTest::qWaitFor(
            [&] {
                QQuickItem* sheet = scene.find(QStringLiteral("playingSheet"));
                return sheet && sheet->y() == 0 && visible(scene, QStringLiteral("likeButton"));
            },
            5000);
    }

    bool prepare(AppScene& scene, Screen screen) {
        switch (screen) {
        case Screen::Home:
            return waitVisible(scene, QStringLiteral("songCard"));
        case Screen::Me:
            return openMe(scene);
        case Screen::MeMenu:
            return openMeOverItsAlbum(scene);
        case Screen::MeDeleteDialog:
            if (!openMeOverItsAlbum(scene))
                return false;
            press(scene, visible(scene, QStringLiteral("albumTileDelete")));
            return waitVisible(scene, QStringLiteral("confirmButton"));
        case Screen::Playing:
            return openPlaying(scene);
        case Screen::PlayingAlbumPanel:
            if (!openPlaying(scene))
                return false;
            press(scene, visible(scene, QStringLiteral("addAlbumButton")));
            return waitVisible(scene, QStringLiteral("albumEntry"));
        }
        return false;
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
    }

    void init() {
        testsupport::resetRegistry();
        _server.control("POST", QStringLiteral("reset"));
        UserUtil::logoutMute();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        _engine = nullptr;
        _shares = 0;
    }

    void cleanup() {
        auto* navigator = testsupport::navigator();
        while (navigator->dialogCount() > 0)
            navigator->closeDialog();
        testsupport::resetRegistry();
    }

    void eachControlTakesItsClickAlone_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << int(i);
    }

    void eachControlTakesItsClickAlone() {
        QFETCH(int, row);
        const Row& r = rows()[std::size_t(row)];
        const Expect& expect = r.expect;
        signIn();
        AppScene scene;
        registerServices();
        QVERIFY(scene.start(pages()));
        kit::ServiceRegistry::current().get<FrameUtil>().setPlayingBar(
            QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/PlayingBar.qml")));
        QVERIFY(prepare(scene, r.screen));

        // Under the whole window: whatever a click lets through reaches it.
        QQmlComponent component(scene.view().engine());
        component.setData(probeQml, QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto* probe = qobject_cast<QQuickItem*>(made.get());
        QVERIFY2(probe, qPrintable(component.errorString()));
        probe->setParentItem(scene.view().contentItem());
        probe->setSize(scene.view().contentItem()->size());

        // The playing page's bar lies over the frame's.
        QQuickItem* control = visible(scene, QString::fromLatin1(r.control), r.screen == Screen::Playing);
        QVERIFY2(control, r.control);
        auto* navigator = testsupport::navigator();
        const QStringList names = navigator->names();
        const int dialogs = navigator->dialogCount();
        const QString song = player()->currentSong()->id;
        const auto opens = [this] { return _engine ? int(_engine->opened.size()) : 0; };
        const auto pauses = [this] { return _engine ? _engine->pauses : 0; };
        const int opened = opens();
        const int paused = pauses();
        const bool like = player()->isLike();
        QVERIFY(expect.shows.isEmpty() || !visible(scene, expect.shows));
        QVERIFY(expect.hides.isEmpty() || visible(scene, expect.hides));
        _server.control("DELETE", QStringLiteral("log"));

        press(scene, control);

        // The control's own effect...
        if (!expect.request.isEmpty())
            QTRY_VERIFY2(requestPaths().contains(expect.request), qPrintable(requestPaths().join(' ')));
        if (!expect.shows.isEmpty())
            QTRY_VERIFY2(visible(scene, expect.shows), qPrintable(expect.shows));
        if (!expect.hides.isEmpty())
            QTRY_VERIFY2(!visible(scene, expect.hides), qPrintable(expect.hides));
        QTRY_COMPARE(opens(), opened + expect.opens);
        QTRY_COMPARE(pauses(), paused + expect.pauses);
        if (!expect.top.isEmpty())
            QTRY_VERIFY2(navigator->currentName().startsWith(expect.top) && navigator->names() != names,
                         qPrintable(navigator->names().join(' ')));
        QTRY_COMPARE(navigator->dialogCount(), dialogs + expect.dialogs);
        // ... and nothing else: what a stray click would have started has had its time.
        QTest::qWait(300);
        QCOMPARE(probe->property("taps").toInt(), 0);
        QCOMPARE(navigator->dialogCount(), dialogs + expect.dialogs);
        QCOMPARE(opens(), opened + expect.opens);
        QCOMPARE(pauses(), paused + expect.pauses);
        if (expect.opens == 0)
            QCOMPARE(player()->currentSong()->id, song);
        QCOMPARE(player()->isLike(), expect.likeToggles ? !like : like);
        QCOMPARE(_shares, expect.shares);
        if (expect.top.isEmpty()) {
            QStringList kept = names;
            if (!expect.closed.isEmpty())
                kept.removeIf(
                    [&](const QString& name) { return name.startsWith("/" + expect.closed + "?"); });
            QVERIFY2(kept.size() < names.size() || expect.closed.isEmpty(), "the page to close was not open");
            QCOMPARE(navigator->names(), kept);
        }
    }
};

TAVELO_TEST_MAIN(TestClickSweep)
#include "tst_click_sweep.moc"
