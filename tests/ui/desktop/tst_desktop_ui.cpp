// The desktop's habits as the user meets them in the window: shortcut keys sent to the window,
// a play service whose engine is a fake the test drives.
#include "AppScene.h"
#include "BorrowedDoors.h"
#include "PlaybackFakes.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "mongol/MenkExport.h"
#include "mongol/MongolTextField.h"
#include "playback/LrcService.h"
#include "playback/PlayService.h"
#include "root/Pages.h"
#include "root/Services.h"
#include "screens/Playing.h"
#include "screens/PlayingController.h"
#include "screens/ShareDoor.h"
#include "screens/ScreensModule.h"
#include "shell/FrameUtil.h"
#include "windowframe/WindowFrame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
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

class NoShare : public ShareDoor {
public:
    void share(const QString&) override {}
};

// A home page (the placeholder unless given) and the application's own search page.
std::vector<kit::RoutePage> routes(const QUrl& home = {}) {
    std::vector<kit::RoutePage> result{AppScene::placeholderRoute(QStringLiteral("/tab/home"))};
    if (!home.isEmpty())
        result.front().component = home;
    for (const kit::RoutePage& page : pages()) {
        if (page.path == QLatin1String("/tab/search"))
            result.push_back(page);
    }
    return result;
}

bool hasPrivateUse(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
}

// What the clipboard holds is the Unicode text of `menk`, with the Menk codes beside it.
void checkClipboard(const QString& menk) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(QString::fromUtf8(data->data(QString::fromLatin1(MenkExport::menkMimeType))), menk);
    const QString text = data->text();
    QVERIFY2(!hasPrivateUse(text), qPrintable(text));
    QCOMPARE(text, kit::ServiceRegistry::current().get<MenkExport>().unicode(menk));
    QVERIFY(std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 0x1820 && c.unicode() <= 0x1842; }));
}

} // namespace

class TestDesktopUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    FakeDoors _doors;
    FakeEngine* _engine = nullptr;
    PlayService* _service = nullptr;
    NoShare _share;

    void registerServices() {
        auto songs = std::make_shared<FakeSongSource>();
        for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            SongDetailBo detail = SongDetailBo::fromSong(song(id));
            detail.path = QStringLiteral("https://songs.example/") + id + QStringLiteral(".mp3");
            detail.lrc = QStringLiteral("[00:00.00]\uE2F1\uE276\uE313\n[00:05.00]\uE30E\uE26C\uE2EC\n");
            songs->details[id] = detail;
        }
        PlayService::Dependencies deps;
        deps.makeEngine = [this] {
            auto engine = std::make_unique<FakeEngine>();
            _engine = engine.get();
            return engine;
        };
        deps.songs = songs;
        deps.retryInterval = 5ms;
        auto& registry = kit::ServiceRegistry::current();
        registerApi(registry, *testsupport::session());
        _service = registry.put<PlayService>(std::make_unique<PlayService>(deps), QString(), true);
        _service->start();
        auto lrc = std::make_unique<LrcService>();
        lrc->start(_service);
        registry.put<LrcService>(std::move(lrc), QString(), true);
        kit::Navigator& navigator = *testsupport::navigator();
        Playing* playing = registry.put<Playing>(
            std::make_unique<Playing>(navigator,
                                      [this, &registry, &navigator] {
                                          return std::make_unique<PlayingController>(
                                              &_share, registry.get<AlbumProvider>(), *_service, navigator,
                                              *testsupport::session());
                                      }),
            QString(), true);
        registry.putUnowned<PlayingOpener>(*playing, QString(), true);
    }

    // The window as the root shows it, with its shortcuts installed as the root installs them.
    bool startScene(AppScene& scene, const QUrl& home = {}) {
        registerServices();
        if (!scene.start(routes(home), QSize(880, 670),
                         [] { registerScreenLinks(kit::ServiceRegistry::current()); }))
            return false;
        BorrowedDoors::put(_doors);
        if (auto* frame = kit::ServiceRegistry::current().find<FrameUtil>())
            frame->setPlayingBar(QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/PlayingBar.qml")));
        services::installKeyShortcuts(scene.view(), kit::ServiceRegistry::current());
        scene.view().requestActivate();
        return QTest::qWaitForWindowActive(&scene.view());
    }

    // Song b of the queue a, b, c plays, 60 s into its 300.
    void playing() {
        _service->setList({song("a"), song("b"), song("c")}, QStringLiteral("b"));
        QTRY_VERIFY(_engine && !_engine->opened.isEmpty());
        _engine->reportsDuration(300s);
        _engine->reportsPlaying(true);
        _engine->reportsPosition(60s);
    }

    QString currentId() const { return _service->currentSong() ? _service->currentSong()->id : QString(); }

    MongolTextField* searchField(AppScene& scene) {
        return qobject_cast<MongolTextField*>(scene.find(QStringLiteral("searchField")));
    }

private slots:
    void initTestCase() { QVERIFY(AppScene::prepareProcess()); }

    void cleanup() { _engine = nullptr; }

    void shortcutsDriveThePlayer_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("pauses");
        QTest::addColumn<QString>("song");
        QTest::addColumn<qint64>("seekTo");
        QTest::addColumn<double>("volume");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("space pauses") << int(Qt::Key_Space) << none << 1 << "b" << qint64(-1) << 0.5;
        QTest::newRow("ctrl+right next") << int(Qt::Key_Right) << ctrl << 0 << "c" << qint64(-1) << 0.5;
        QTest::newRow("ctrl+left previous") << int(Qt::Key_Left) << ctrl << 0 << "a" << qint64(-1) << 0.5;
        QTest::newRow("right seeks ahead") << int(Qt::Key_Right) << none << 0 << "b" << qint64(65) << 0.5;
        QTest::newRow("left seeks back") << int(Qt::Key_Left) << none << 0 << "b" << qint64(55) << 0.5;
        QTest::newRow("ctrl+up louder") << int(Qt::Key_Up) << ctrl << 0 << "b" << qint64(-1) << 0.55;
        QTest::newRow("ctrl+down softer") << int(Qt::Key_Down) << ctrl << 0 << "b" << qint64(-1) << 0.45;
        QTest::newRow("alt+space nothing")
            << int(Qt::Key_Space) << int(Qt::AltModifier) << 0 << "b" << qint64(-1) << 0.5;
    }

    // A key on the window does what the playing bar's control does, through the play service.
    void shortcutsDriveThePlayer() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, pauses);
        QFETCH(QString, song);
        QFETCH(qint64, seekTo);
        QFETCH(double, volume);
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        _service->setVolume(0.5);
        _engine->seeks.clear();

        QTest::keyClick(&scene.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();

        QTRY_COMPARE(currentId(), song);
        QCOMPARE(_engine->pauses, pauses);
        if (seekTo >= 0) {
            QCOMPARE(_engine->seeks.size(), 1);
            QCOMPARE(_engine->seeks.first(), std::chrono::microseconds(std::chrono::seconds(seekTo)));
        } else {
            QVERIFY(_engine->seeks.isEmpty());
        }
        QVERIFY(qAbs(_service->volume() - volume) < 1e-9);
    }

    // Seeking stops at the song's ends; the volume at its ends.
    void stepsStopAtTheEnds() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        _engine->reportsPosition(2s);
        _engine->seeks.clear();
        QTest::keyClick(&scene.view(), Qt::Key_Left);
        QTRY_COMPARE(_engine->seeks.size(), 1);
        QCOMPARE(_engine->seeks.first(), std::chrono::microseconds(0));
        _engine->reportsPosition(298s);
        QTest::keyClick(&scene.view(), Qt::Key_Right);
        QTRY_COMPARE(_engine->seeks.size(), 2);
        QCOMPARE(_engine->seeks.last(), std::chrono::microseconds(300s));

        _service->setVolume(0.98);
        QTest::keyClick(&scene.view(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(_service->volume(), 1.0);
        _service->setVolume(0.02);
        QTest::keyClick(&scene.view(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(_service->volume(), 0.0);
    }

    // Ctrl+F opens the search page with its field focused; from then on the keys are the
    // field's: Space and the arrows neither pause nor seek.
    void ctrlFFocusesTheSearchFieldWhichKeepsItsKeys() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        _engine->seeks.clear();
        QTest::keyClick(&scene.view(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(testsupport::navigator()->currentPath(), QStringLiteral("/tab/search"));
        QTRY_VERIFY(searchField(scene) && searchField(scene)->hasActiveFocus());

        QTest::keyClick(&scene.view(), Qt::Key_Space);
        QTest::keyClick(&scene.view(), Qt::Key_Right);
        QTest::keyClick(&scene.view(), Qt::Key_Left);
        QTest::keyClick(&scene.view(), Qt::Key_Right, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(_engine->pauses, 0);
        QVERIFY(_engine->seeks.isEmpty());
        QCOMPARE(currentId(), QStringLiteral("b"));
        scene.save(QStringLiteral("desktop-ctrl-f"));
    }

    // While a dialog is open, the keys stay with it.
    void dialogKeepsTheKeys() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        testsupport::navigator()->dialog(
            QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/RoutePlaceholder.qml")));
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        QTest::keyClick(&scene.view(), Qt::Key_Space);
        QTest::keyClick(&scene.view(), Qt::Key_Right, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(_engine->pauses, 0);
        QCOMPARE(currentId(), QStringLiteral("b"));
    }
    // A right click on a song row offers "copy", which puts title and singer on the clipboard;
    // Tab reaches the album tile, where Ctrl+C copies it and Space opens it.
    void copyFromRowsAndTiles() {
        AppScene scene;
        QVERIFY(startScene(scene, QUrl(QStringLiteral("qrc:/desktoptest/CopyPage.qml"))));
        QGuiApplication::clipboard()->clear();
        QQuickItem* row = scene.find(QStringLiteral("row"));
        QVERIFY(row);
        QTest::mouseClick(&scene.view(), Qt::RightButton, {}, scene.sceneRect(row).center().toPoint());
        QTRY_VERIFY(scene.find(QStringLiteral("menuCopy")));
        scene.save(QStringLiteral("desktop-copy-menu"));
        scene.click(scene.find(QStringLiteral("menuCopy")));
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData() &&
                    !QGuiApplication::clipboard()->text().isEmpty());
        checkClipboard(QStringLiteral("\uE2F1\uE276\uE313 \uE30E\uE26C\uE2EC\uE291\uE28D"));
        QCOMPARE(_engine ? _engine->pauses : 0, 0);

        QQuickItem* tile = scene.find(QStringLiteral("tile"));
        for (int i = 0; i < 40 && scene.view().activeFocusItem() != tile; ++i)
            QTest::keyClick(&scene.view(), Qt::Key_Tab);
        QCOMPARE(scene.view().activeFocusItem(), tile);
        scene.save(QStringLiteral("desktop-focus-ring"));
        QTest::keyClick(&scene.view(), Qt::Key_C, Qt::ControlModifier);
        checkClipboard(QStringLiteral("\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D \uE2C1\uE26C\uE281\uE327\uE27B"));
        QTest::keyClick(&scene.view(), Qt::Key_Space);
        QTRY_COMPARE(tile->parentItem()->parentItem()->property("tileTaps").toInt(), 1);
    }

    // The playing page lies over the frame with a title strip of its own: its maximise button
    // acts once per click. A lyric line is copied from its menu.
    void playingPageMaximisesAndCopiesLyrics() {
        AppScene scene;
        QVERIFY(startScene(scene));
        playing();
        QQuickItem* cover = scene.findVisible(QStringLiteral("playingCover")).last();
        scene.click(cover);
        QTRY_VERIFY(scene.find(QStringLiteral("playingSheet")) &&
                    scene.find(QStringLiteral("playingSheet"))->y() == 0);
        auto* frame = kit::ServiceRegistry::current().find<WindowFrame>();
        const QList<QQuickItem*> buttons = scene.findVisible(QStringLiteral("maximizeButton"));
        QVERIFY(!buttons.isEmpty());
        scene.click(buttons.last());
        QTRY_VERIFY(scene.view().windowStates() & Qt::WindowMaximized);
        // A second toggle from a strip underneath would restore it at once.
        QTest::qWait(50);
        QVERIFY(scene.view().windowStates() & Qt::WindowMaximized);
        QVERIFY(frame->isMaximized());

        QTRY_VERIFY(!scene.findVisible(QStringLiteral("lrcLine")).isEmpty());
        QGuiApplication::clipboard()->clear();
        QQuickItem* line = scene.findVisible(QStringLiteral("lrcLine")).first();
        QTest::mouseClick(&scene.view(), Qt::RightButton, {}, scene.sceneRect(line).center().toPoint());
        QTRY_VERIFY(scene.find(QStringLiteral("menuCopy")));
        scene.click(scene.find(QStringLiteral("menuCopy")));
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        checkClipboard(line->property("text").toString());
    }
};

TAVELO_TEST_MAIN(TestDesktopUi)
#include "tst_desktop_ui.moc"
