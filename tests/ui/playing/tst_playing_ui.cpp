// The playing bar, the playing page, its panels and the lyrics, as the user meets them: a play
// service whose engine is a fake the test drives, and the stand-in service for albums.
#include "AppScene.h"
#include "BorrowedDoors.h"
#include "DevServerProcess.h"
#include "PlaybackFakes.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "mongol/MongolIcons.h"
#include "playback/LrcService.h"
#include "playback/PlayService.h"
#include "screens/LrcScroller.h"
#include "screens/MyCreateAlbumController.h"
#include "screens/Playing.h"
#include "screens/PlayingController.h"
#include "screens/ScreenComponents.h"
#include "screens/ShareDoor.h"
#include "shell/FrameUtil.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

SongBo song(const QString& id) {
    SongBo bo;
    bo.id = id;
    bo.ids = QJsonValue(id);
    bo.name = QStringLiteral("\uE2F1\uE276\uE313 ") + id;
    bo.sn = QStringLiteral("\uE30E\uE26C\uE2EC\uE291\uE28D");
    return bo;
}

// Forty lines, one every 5 seconds.
QString longLyrics() {
    QString lrc;
    for (int i = 0; i < 40; ++i)
        lrc += QStringLiteral("[%1:%2.00]\uE2F1\uE276\uE313\uE276\uE2F0 %3\n")
                   .arg(i * 5 / 60, 2, 10, QLatin1Char('0'))
                   .arg(i * 5 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i);
    return lrc;
}

class RecordingShare : public ShareDoor {
public:
    QStringList shared;
    void share(const QString& songId) override { shared << songId; }
};

class LoginDoors : public FakeDoors {
public:
    int logins = 0;
    QCoro::Task<> login() override {
        ++logins;
        co_return;
    }
};

} // namespace

class TestPlayingUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;
    LoginDoors _doors;
    FakeEngine* _engine = nullptr;
    std::shared_ptr<FakeSongSource> _songs;
    PlayService* _service = nullptr;
    RecordingShare* _share = nullptr;

    // The services as the root registers them, with the fake engine.
    void registerServices() {
        _songs = std::make_shared<FakeSongSource>();
        // 3001 is a song of the stand-in service's catalogue: albums take only real songs.
        for (const QString& id :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("3001")}) {
            SongDetailBo detail = SongDetailBo::fromSong(song(id));
            detail.path = QStringLiteral("https://songs.example/") + id + QStringLiteral(".mp3");
            detail.lrc = longLyrics();
            _songs->details.insert(id, detail);
        }
        PlayService::Dependencies deps;
        deps.makeEngine = [this] {
            auto engine = std::make_unique<FakeEngine>();
            _engine = engine.get();
            return engine;
        };
        deps.songs = _songs;
        deps.retryInterval = 5ms;
        auto& registry = kit::ServiceRegistry::current();
        registerApi(registry, *testsupport::session());
        _service = registry.put<PlayService>(std::make_unique<PlayService>(deps), QString(), true);
        _service->start();
        auto lrc = std::make_unique<LrcService>();
        lrc->start(_service);
        registry.put<LrcService>(std::move(lrc), QString(), true);
        _share = registry.put<RecordingShare>(std::make_unique<RecordingShare>(), QString(), true);
        kit::Navigator& navigator = *testsupport::navigator();
        Playing* playing = registry.put<Playing>(
            std::make_unique<Playing>(navigator,
                                      [this, &registry, &navigator] {
                                          return std::make_unique<PlayingController>(
                                              _share, registry.get<AlbumProvider>(), *_service, navigator,
                                              *testsupport::session());
                                      }),
            QString(), true);
        registry.putUnowned<PlayingOpener>(*playing, QString(), true);
    }

    bool startScene(AppScene& scene, QSize size = QSize(880, 670)) {
        registerServices();
        const bool started = scene.start({AppScene::placeholderRoute(QStringLiteral("/tab/home"))}, size);
        // After the root, which registers the drawn doors and the frame.
        BorrowedDoors::put(_doors);
        if (auto* frame = kit::ServiceRegistry::current().find<FrameUtil>())
            frame->setPlayingBar(screenComponent(ScreenComponent::PlayingBar));
        return started;
    }

    // Plays song `id` of the queue a, b, c and lets the engine say it plays.
    void playing(const QString& id = QStringLiteral("b")) {
        _service->setList({song("a"), song("b"), song("c"), song("3001")}, id);
        QTRY_VERIFY(_engine && !_engine->opened.isEmpty() && _service->currentSong()->lrc.has_value());
        _engine->reportsDuration(300s);
        _engine->reportsPlaying(true);
        _engine->reportsPosition(10s);
    }

    // The bar's item `name` (the frame's, or the playing page's while it is open).
    QQuickItem* barItem(AppScene& scene, const QString& name) {
        const QList<QQuickItem*> visible = scene.findVisible(name);
        return visible.isEmpty() ? nullptr : visible.last();
    }

    QString iconOf(QQuickItem* control) {
        for (QQuickItem* child : control->childItems())
            if (child->property("font").value<QFont>().family() == MongolIcons::family())
                return child->property("text").toString();
        return {};
    }

    void hover(AppScene& scene, QQuickItem* item) {
        QTest::mouseMove(&scene.view(), scene.sceneRect(item).center().toPoint());
        QCoreApplication::processEvents();
    }

    PlayingController* pageController() {
        return kit::ServiceRegistry::current().get<Playing>().controller();
    }

    // Opens the playing page from the bar's cover and waits until it has slid into place.
    bool openPage(AppScene& scene) {
        QQuickItem* cover = barItem(scene, QStringLiteral("playingCover"));
        if (!cover)
            return false;
        scene.click(cover);
        return QTest::qWaitFor(
            [&] {
                QQuickItem* sheet = scene.find(QStringLiteral("playingSheet"));
                return sheet && pageController() && pageController()->shown() && sheet->y() == 0;
            },
            5000);
    }

    QList<QQuickItem*> tiles(AppScene& scene, const QString& name) { return scene.findVisible(name); }

    QStringList requestPaths() {
        QStringList paths;
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& entry : log)
            paths << entry.toObject().value(QStringLiteral("path")).toString();
        return paths;
    }

    // Signs in as a demo user who has created one album.
    void signIn() {
        const QJsonObject session = _server.control("POST", QStringLiteral("session"),
                                                    {{QStringLiteral("user"), QStringLiteral("9001")}});
        const QString token = session.value(QStringLiteral("token")).toString();
        _server.call(QStringLiteral("/Palbum/addAlbum"),
                     {{QStringLiteral("name"), QStringLiteral("\uE2F1\uE276\uE313")}}, token,
                     QStringLiteral("9001"));
        UserUtil::login(QStringLiteral("9001"), QString(), token);
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
    }

    void init() {
        _server.control("POST", QStringLiteral("reset"));
        UserUtil::logoutMute();
        _doors.logins = 0;
        _doors.toasts.clear();
    }

    void iconsFollowThePlayService() {
        AppScene scene;
        QVERIFY(startScene(scene));
        QQuickItem* playPause = barItem(scene, QStringLiteral("playPauseButton"));
        QVERIFY(playPause);
        QCOMPARE(iconOf(playPause), MongolIcons::playCircle());
        playing();
        QTRY_COMPARE(iconOf(playPause), MongolIcons::pauseCircle());
        _engine->reportsPlaying(false);
        QCOMPARE(iconOf(playPause), MongolIcons::playCircle());

        // The button resumes a paused song and pauses a playing one.
        scene.click(playPause);
        QTRY_COMPARE(_engine->plays, 1);
        _engine->reportsPlaying(true);
        scene.click(playPause);
        QTRY_COMPARE(_engine->pauses, 1);

        QQuickItem* volume = barItem(scene, QStringLiteral("volumeButton"));
        _service->setVolume(0);
        QCOMPARE(iconOf(volume), MongolIcons::volumeOff());
        _service->setVolume(0.4);
        QCOMPARE(iconOf(volume), MongolIcons::volumeUp());

        // Mode: loop, single, random, loop, one click each.
        QQuickItem* mode = barItem(scene, QStringLiteral("modeButton"));
        _service->setPlayMode(PlayMode::loop);
        const QList<QPair<PlayMode, QString>> cycle{{PlayMode::single, MongolIcons::repeatOne()},
                                                    {PlayMode::random, MongolIcons::shuffle()},
                                                    {PlayMode::loop, MongolIcons::repeat()}};
        QCOMPARE(iconOf(mode), MongolIcons::repeat());
        for (const auto& [next, icon] : cycle) {
            scene.click(mode);
            QCOMPARE(_service->playMode(), next);
            QCOMPARE(iconOf(mode), icon);
        }

        // Next and previous walk the queue.
        scene.click(barItem(scene, QStringLiteral("nextButton")));
        QCOMPARE(_service->currentSong()->id, QStringLiteral("c"));
        scene.click(barItem(scene, QStringLiteral("previousButton")));
        QTRY_COMPARE(_service->currentSong()->id, QStringLiteral("b"));

        QCOMPARE(barItem(scene, QStringLiteral("positionText"))->property("text").toString(),
                 QStringLiteral("00:10"));
        QCOMPARE(barItem(scene, QStringLiteral("durationText"))->property("text").toString(),
                 QStringLiteral("05:00"));
        scene.save(QStringLiteral("playing-bar"));
    }

    void aDragSeeksOnceWhenReleased() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        QQuickItem* slider = barItem(scene, QStringLiteral("positionSlider"));
        QVERIFY(slider);
        QTRY_COMPARE(slider->property("value").toDouble(), 10.0);
        const QRectF track = scene.sceneRect(slider);
        const auto at = [&](double seconds) {
            return QPointF(track.left() + track.width() * seconds / 300.0, track.center().y()).toPoint();
        };
        QTest::mousePress(&scene.view(), Qt::LeftButton, {}, at(10));
        for (double seconds : {30.0, 60.0, 90.0, 120.0}) {
            QTest::mouseMove(&scene.view(), at(seconds));
            // The engine goes on reporting; the slider stays where the user holds it.
            _engine->reportsPosition(std::chrono::seconds(int(seconds / 10 + 11)));
            QVERIFY(_engine->seeks.isEmpty());
        }
        QVERIFY(qAbs(slider->property("value").toDouble() - 120) < 2);
        // The label keeps following the engine during the drag.
        QCOMPARE(barItem(scene, QStringLiteral("positionText"))->property("text").toString(),
                 QStringLiteral("00:23"));
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, {}, at(120));
        QTRY_COMPARE(_engine->seeks.size(), 1);
        QVERIFY(qAbs(double(_engine->seeks.first().count()) / 1e6 - 120) < 2);
        _engine->reportsPosition(125s);
        QTRY_COMPARE(slider->property("value").toDouble(), 125.0);
        QCOMPARE(_engine->seeks.size(), 1);
    }

    void theVolumePanelSetsTheVolume() {
        AppScene scene;
        QVERIFY(startScene(scene));
        _service->setVolume(0.5);
        scene.click(barItem(scene, QStringLiteral("volumeButton")));
        QQuickItem* slider = nullptr;
        QTRY_VERIFY((slider = barItem(scene, QStringLiteral("volumeSlider"))));
        QQuickItem* panel = slider->parentItem();
        QTRY_COMPARE(panel->size(), QSizeF(40, 150));
        // Anchored to its button: the bar is at the bottom, so the panel stands above it.
        const QRectF button = scene.sceneRect(barItem(scene, QStringLiteral("volumeButton")));
        QVERIFY(scene.sceneRect(panel).bottom() <= button.top() + 1);
        scene.save(QStringLiteral("playing-volume"));

        // Upright, the minimum at the bottom.
        const QRectF track = scene.sceneRect(slider);
        scene.click(QPointF(track.center().x(), track.bottom() - 2));
        QVERIFY(_service->volume() < 0.1);
        QCOMPARE(iconOf(barItem(scene, QStringLiteral("volumeButton"))),
                 _service->volume() > 0 ? MongolIcons::volumeUp() : MongolIcons::volumeOff());
        scene.click(QPointF(track.center().x(), track.top() + track.height() * 0.25));
        QVERIFY2(_service->volume() > 0.65 && _service->volume() < 0.95,
                 qPrintable(QString::number(_service->volume())));
        QCOMPARE(_engine->volumes.last(), _service->volume() * 100);

        // A click outside closes the panel.
        scene.click(QPointF(300, 200));
        QTRY_VERIFY(!slider->isVisible());
    }

    void aNarrowTallWindowHasNoBar() {
        AppScene scene;
        QVERIFY(startScene(scene));
        QVERIFY(barItem(scene, QStringLiteral("playingBar")));
        scene.resize(QSize(500, 800));
        QTRY_VERIFY(!barItem(scene, QStringLiteral("playingBar")));
        QCOMPARE(
            scene.find(QStringLiteral("scaffold"))->property("playingSlot").value<QQuickItem*>()->height(),
            0.0);
        scene.resize(QSize(880, 670));
        QTRY_VERIFY(barItem(scene, QStringLiteral("playingBar")));
    }

    void theCoverTogglesThePage() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        Playing* page = &kit::ServiceRegistry::current().get<Playing>();
        QQuickItem* cover = barItem(scene, QStringLiteral("playingCover"));
        hover(scene, cover);
        QTRY_VERIFY(barItem(scene, QStringLiteral("coverArrow")));
        QCOMPARE(barItem(scene, QStringLiteral("coverArrow"))->property("text").toString(),
                 MongolIcons::doubleArrowUp());

        QSignalSpy showing(page, &Playing::playingShowingChanged);
        QVERIFY(openPage(scene));
        QVERIFY(page->playingShowing());
        QCOMPARE(testsupport::navigator()->dialogCount(), 1);
        // The page's own bar, under the mouse now, points down.
        QQuickItem* pageCover = barItem(scene, QStringLiteral("playingCover"));
        QVERIFY(pageCover != cover);
        hover(scene, pageCover);
        QTRY_VERIFY(barItem(scene, QStringLiteral("coverArrow")));
        QCOMPARE(barItem(scene, QStringLiteral("coverArrow"))->property("text").toString(),
                 MongolIcons::doubleArrowDown());
        // The lyrics arrive with the page.
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("lrcLine")).isEmpty());
        QTest::qWait(300);
        scene.save(QStringLiteral("playing-page"));

        // The cover again: it slides down and closes.
        scene.click(pageCover);
        QVERIFY(!page->playingShowing());
        QVERIFY(scene.find(QStringLiteral("playingSheet")));
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::navigator()->dialogCount() == 0, 3000);
        QTRY_VERIFY(!scene.find(QStringLiteral("playingSheet")));
        QVERIFY(!pageController());
        QCOMPARE(showing.size(), 2);

        // The rail's picture opens it too; the collapse control closes it.
        scene.click(scene.find(QStringLiteral("railCover")));
        QTRY_VERIFY(pageController() && pageController()->shown() &&
                    scene.find(QStringLiteral("playingSheet"))->y() == 0);
        scene.click(scene.find(QStringLiteral("collapseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::navigator()->dialogCount() == 0, 3000);
        // The page's opener resumes from the closed dialog on the next turn of the event loop.
        QTRY_VERIFY(!page->playingShowing());
    }

    // Escape, Alt+Left and the mouse's back button slide the playing page away, as its collapse
    // control does; a panel open on it closes first, one per press.
    void escapeAndBackLeaveThePage_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Alt+Left") << "alt-left" << false;
        QTest::newRow("the mouse's back button") << "mouse-back" << false;
        QTest::newRow("Escape over the queue panel") << "escape" << true;
    }
    void escapeAndBackLeaveThePage() {
        QFETCH(QString, input);
        QFETCH(bool, panelOpen);
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        QVERIFY(openPage(scene));
        Playing* page = &kit::ServiceRegistry::current().get<Playing>();
        if (panelOpen) {
            scene.click(barItem(scene, QStringLiteral("queueButton")));
            QTRY_VERIFY(!scene.findVisible(QStringLiteral("playingList")).isEmpty());
            // Each press closes one panel, the page stays.
            for (qsizetype open = scene.findVisible(QStringLiteral("playingList")).size(); open > 0; --open) {
                QTest::keyClick(&scene.view(), Qt::Key_Escape);
                QTRY_COMPARE(scene.findVisible(QStringLiteral("playingList")).size(), open - 1);
                QTest::qWait(100);
                QVERIFY(page->playingShowing());
                QCOMPARE(testsupport::navigator()->dialogCount(), 1);
            }
        }
        if (input == QLatin1String("escape"))
            QTest::keyClick(&scene.view(), Qt::Key_Escape);
        else if (input == QLatin1String("alt-left"))
            QTest::keyClick(&scene.view(), Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(&scene.view(), Qt::BackButton, {}, QPoint(440, 300));
        QVERIFY(!page->playingShowing());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::navigator()->dialogCount() == 0, 3000);
        QTRY_VERIFY(!scene.find(QStringLiteral("playingSheet")));
        QVERIFY(!pageController());
        // The pages under it stay as they were.
        QCOMPARE(testsupport::navigator()->names(), QStringList{QStringLiteral("/tab/home")});
    }

    void theQueuePanel() {
        AppScene scene;
        QVERIFY(startScene(scene));
        // b is queued twice.
        _service->setPlayingList(
            std::make_shared<const QList<SongBo>>(QList<SongBo>{song("a"), song("b"), song("c"), song("b")}));
        _service->play(song("a"));
        QTRY_COMPARE(_service->currentSong()->id, QStringLiteral("a"));

        scene.click(barItem(scene, QStringLiteral("queueButton")));
        QQuickItem* list = nullptr;
        QTRY_VERIFY((list = barItem(scene, QStringLiteral("playingList"))));
        QTRY_COMPARE(list->parentItem()->size(), QSizeF(600, 300));
        QTRY_COMPARE(tiles(scene, QStringLiteral("queueTile")).size(), 3);
        QCOMPARE(tiles(scene, QStringLiteral("queueCurrent")).size(), 1);
        QQuickItem* current = tiles(scene, QStringLiteral("queueCurrent")).first();
        // The current song: no menu, no tap.
        for (QQuickItem* more : scene.findVisible(QStringLiteral("queueMore")))
            QVERIFY(!current->isAncestorOf(more));
        QVERIFY(!current->isEnabled());
        scene.save(QStringLiteral("playing-queue"));

        // "delete" on b's first tile removes both entries of b.
        QQuickItem* tileB = tiles(scene, QStringLiteral("queueTile")).first();
        QQuickItem* more = nullptr;
        for (QQuickItem* candidate : scene.findVisible(QStringLiteral("queueMore")))
            if (tileB->isAncestorOf(candidate))
                more = candidate;
        QVERIFY(more);
        scene.click(more);
        QQuickItem* remove = nullptr;
        QTRY_VERIFY((remove = barItem(scene, QStringLiteral("menuDelete"))));
        scene.click(remove);
        QTRY_COMPARE(_service->playingList()->size(), 2);
        QCOMPARE(_service->playingList()->at(0).id, QStringLiteral("a"));
        QCOMPARE(_service->playingList()->at(1).id, QStringLiteral("c"));
        QTRY_COMPARE(tiles(scene, QStringLiteral("queueTile")).size(), 1);

        // A tap on another tile plays it.
        scene.click(tiles(scene, QStringLiteral("queueTile")).first());
        QTRY_COMPARE(_service->currentSong()->id, QStringLiteral("c"));
    }

    void theScrollRule_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("index"); // -1: no scroll
        QTest::addColumn<double>("alignment");
        QTest::newRow("at the start, current early") << 40 << 2 << 0 << 9 << -1 << 0.0;
        QTest::newRow("at the start, current past half") << 40 << 6 << 0 << 9 << 6 << 0.5;
        QTest::newRow("scrolled, current back early") << 40 << 1 << 20 << 29 << 0 << 0.0;
        QTest::newRow("middle") << 40 << 25 << 10 << 19 << 25 << 0.5;
        QTest::newRow("near the end") << 40 << 37 << 10 << 19 << 39 << 1.0;
        QTest::newRow("at the end, current late") << 40 << 37 << 30 << 39 << -1 << 0.0;
        QTest::newRow("everything in view") << 5 << 3 << 0 << 4 << -1 << 0.0;
    }

    void theScrollRule() {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, index);
        QFETCH(double, alignment);
        const std::optional<LrcScroller::Target> target = LrcScroller::target(count, current, first, last);
        if (index < 0) {
            QVERIFY(!target);
            return;
        }
        QVERIFY(target);
        QCOMPARE(target->index, index);
        QCOMPARE(target->alignment, alignment);
    }

    void theLyricsKeepTheCurrentLineInView() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        QVERIFY(openPage(scene));
        QQuickItem* list = nullptr;
        QTRY_VERIFY((list = scene.find(QStringLiteral("lrcList"))) && list->property("count").toInt() == 40);
        const auto currentInView = [&](int index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                      Q_ARG(int, index));
            if (!item)
                return false;
            const QRectF box = scene.sceneRect(list);
            const QRectF line = scene.sceneRect(item);
            return line.left() >= box.left() - 1 && line.right() <= box.right() + 1;
        };
        // Forward to line 30, back to line 1, forward to the last line.
        for (const auto& [seconds, line] : {std::pair{152, 30}, std::pair{7, 1}, std::pair{197, 39}}) {
            _engine->reportsPosition(std::chrono::seconds(seconds));
            QCOMPARE(LrcService::find()->currentIndex(), line);
            QTRY_VERIFY2_WITH_TIMEOUT(currentInView(line), qPrintable(QString::number(line)), 2000);
            QTest::qWait(250); // the scroll has ended
            QVERIFY(currentInView(line));
        }
        QQuickItem* last = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, 39));
        QCOMPARE(last->property("color").value<QColor>(), QColor(0xFF00A6A3u));
    }

    void signedOutTheAlbumButtonAsksForSignIn() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        QVERIFY(openPage(scene));
        scene.click(scene.find(QStringLiteral("addAlbumButton")));
        QTRY_COMPARE(_doors.logins, 1);
        QTest::qWait(50);
        QVERIFY(scene.findVisible(QStringLiteral("albumPanel")).isEmpty());
        QVERIFY(!scene.find(QStringLiteral("addAlbum")));
    }

    void addingToAlbums() {
        AppScene scene;
        QVERIFY(startScene(scene));
        signIn();
        playing(QStringLiteral("3001"));
        QVERIFY(openPage(scene));
        scene.click(scene.find(QStringLiteral("addAlbumButton")));
        QQuickItem* create = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((create = scene.find(QStringLiteral("createNewAlbum"))), 5000);
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("albumEntry")).isEmpty());
        QTest::qWait(300);
        scene.save(QStringLiteral("playing-picker"));

        // A new album with no name: nothing is sent (the list's pictures may still be on their way).
        const auto sentToTheService = [this] {
            return requestPaths().filter(QRegularExpression(QStringLiteral("^(?!/img/)"))).size();
        };
        const int sentBefore = sentToTheService();
        scene.click(create);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = scene.find(QStringLiteral("createAlbumButton"))));
        QCOMPARE(testsupport::navigator()->dialogCount(), 2);
        scene.click(button);
        QCOMPARE(testsupport::navigator()->dialogCount(), 2);
        QTest::keyClick(&scene.view(), Qt::Key_Space);
        scene.click(button);
        QCOMPARE(testsupport::navigator()->dialogCount(), 2);
        scene.click(QPointF(20, 300)); // beside the dialog (inside the window's resizing edge)
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        QTest::qWait(100);
        QCOMPARE(sentToTheService(), sentBefore);
        QVERIFY(_doors.toasts.isEmpty());

        // An album of the list: the song goes into it and the toast says so.
        scene.click(scene.find(QStringLiteral("addAlbumButton")));
        QQuickItem* album = nullptr;
        QTRY_VERIFY((album = scene.findVisible(QStringLiteral("albumEntry")).value(0)));
        scene.click(album);
        QTRY_VERIFY(requestPaths().contains(QStringLiteral("/Palbum/addmusic")));
        QTRY_COMPARE(_doors.toasts, QStringList{Strings::tr(QStringLiteral("did_favorite"))});

        // A new album with a name: created, then the song is added to it.
        scene.click(scene.find(QStringLiteral("addAlbumButton")));
        QTRY_VERIFY((create = scene.findVisible(QStringLiteral("createNewAlbum")).value(0)));
        scene.click(create);
        QTRY_VERIFY((button = scene.find(QStringLiteral("createAlbumButton"))));
        for (char key : {'a', 'b'})
            QTest::keyClick(&scene.view(), key);
        scene.click(button);
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        QTRY_COMPARE(requestPaths().count(QStringLiteral("/Palbum/addmusic")), 2);
        QVERIFY(requestPaths().contains(QStringLiteral("/Palbum/addAlbum")));
    }

    void shareHandsOverTheCurrentSong() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing(QStringLiteral("c"));
        QVERIFY(openPage(scene));
        scene.click(scene.find(QStringLiteral("shareButton")));
        QCOMPARE(_share->shared, QStringList{QStringLiteral("c")});
    }
};

TAVELO_TEST_MAIN(TestPlayingUi)
#include "tst_playing_ui.moc"
