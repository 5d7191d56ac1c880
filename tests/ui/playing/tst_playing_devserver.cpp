// What plays, with the real engine and the stand-in service: a song started from the home
// page, then pause, seek, next, previous, mode, volume and the lyrics from the bar and the page.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/VersionProvider.h"
#include "base/Strings.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "playback/LrcService.h"
#include "playback/PlayService.h"
#include "root/Pages.h"
#include "root/Services.h"
#include "screens/HomeController.h"
#include "screens/Playing.h"
#include "screens/PlayingController.h"
#include "screens/UpdateCheck.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class NoUpdateCheck final : public UpdateCheck {
public:
    explicit NoUpdateCheck(VersionProvider& versions)
        : UpdateCheck(versions, *testsupport::navigator()) {}
    QCoro::Task<> run() override { co_return; }
};

} // namespace

class TestPlayingDevServer : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;

    QQuickItem* barItem(AppScene& scene, const QString& name) {
        const QList<QQuickItem*> visible = scene.findVisible(name);
        return visible.isEmpty() ? nullptr : visible.last();
    }

    // Frames the window swaps in `ms`.
    double framesPerSecond(AppScene& scene, int ms) {
        int frames = 0;
        const QMetaObject::Connection counting =
            connect(&scene.view(), &QQuickWindow::frameSwapped, this, [&] { ++frames; });
        QTest::qWait(ms);
        disconnect(counting);
        return frames * 1000.0 / ms;
    }

    // Drags the position slider from where it is to `seconds`.
    void dragTo(AppScene& scene, double seconds, double duration) {
        QQuickItem* slider = barItem(scene, QStringLiteral("positionSlider"));
        const QRectF track = scene.sceneRect(slider);
        const auto at = [&](double s) {
            return QPointF(track.left() + track.width() * s / duration, track.center().y()).toPoint();
        };
        const double from = slider->property("value").toDouble();
        QTest::mousePress(&scene.view(), Qt::LeftButton, {}, at(from));
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(&scene.view(), at(from + (seconds - from) * step / 5));
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, {}, at(seconds));
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start({}, {}, true), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        UserUtil::logoutMute();
    }

    void aSongFromHomeThroughTheBarAndThePage() {
        AppScene scene;
        services::initMediaEngine();
        // The object store as the root opens it, in the test's own profile.
        QVERIFY(QCoro::waitFor(services::openObjectStore()));
        // The root's binding, as the run makes it once the frame is up.
        QVERIFY(scene.start(pages(), QSize(880, 670), [] {
            services::registerInitialServices();
            // No update notice over the pages this test clicks through.
            kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
            registry.put<UpdateCheck>(std::make_unique<NoUpdateCheck>(registry.get<VersionProvider>()),
                                      QString(), true);
        }));
        PlayService* service = PlayService::find();
        QVERIFY(service);

        // A song card of the home page.
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = scene.findVisible(QStringLiteral("songCard")).value(0)), 15000);
        QTest::qWait(500);
        QElapsedTimer clock;
        clock.start();
        scene.click(card);
        QTRY_VERIFY_WITH_TIMEOUT(service->playerState() == PlayerState::playing, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(service->position() > 0s, 10000);
        qInfo("click to playing: %lld ms (position moving)", qint64(clock.elapsed()));
        const QString first = service->currentSong()->id;
        QVERIFY(service->currentSong()->lrc.has_value());
        QTRY_VERIFY_WITH_TIMEOUT(service->duration() > 20s, 5000);

        qInfo("frames per second, playing, page closed: %.1f", framesPerSecond(scene, 8000));

        // Pause and resume from the bar.
        QQuickItem* playPause = barItem(scene, QStringLiteral("playPauseButton"));
        scene.click(playPause);
        QTRY_COMPARE_WITH_TIMEOUT(service->playerState(), PlayerState::paused, 5000);
        QTest::qWait(300);
        const auto pausedAt = service->position();
        qInfo("frames per second, paused: %.1f", framesPerSecond(scene, 8000));
        QCOMPARE(service->position(), pausedAt);
        scene.click(playPause);
        QTRY_COMPARE_WITH_TIMEOUT(service->playerState(), PlayerState::playing, 5000);

        // Seek by dragging: to 2:00 or, in a shorter song, 5 s before its end.
        const double duration = service->durationSeconds();
        const double target = std::min(120.0, duration - 5);
        dragTo(scene, target, std::trunc(duration));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(service->positionSeconds() - target) < 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(LrcService::find()->currentIndex() > 0, 3000);

        // Next and previous, with a second song queued after the first.
        const QJsonObject second = _server.call(QStringLiteral("/pcsong/getPath"), {{"id", "3002"}});
        service->insert(SongBo::fromJson(second));
        QCOMPARE(service->playingList()->size(), 2);
        scene.click(barItem(scene, QStringLiteral("nextButton")));
        QTRY_VERIFY_WITH_TIMEOUT(service->currentSong()->id != first, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(service->playerState(), PlayerState::playing, 10000);
        scene.click(barItem(scene, QStringLiteral("previousButton")));
        QTRY_COMPARE_WITH_TIMEOUT(service->currentSong()->id, first, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(service->playerState(), PlayerState::playing, 10000);

        // The mode, all the way round.
        const PlayMode mode = service->playMode();
        for (int i = 0; i < 3; ++i)
            scene.click(barItem(scene, QStringLiteral("modeButton")));
        QCOMPARE(service->playMode(), mode);
        QCOMPARE(service->currentSong()->id, first);

        // The volume panel.
        scene.click(barItem(scene, QStringLiteral("volumeButton")));
        QQuickItem* volume = nullptr;
        QTRY_VERIFY((volume = barItem(scene, QStringLiteral("volumeSlider"))));
        QTest::qWait(100);
        const QRectF track = scene.sceneRect(volume);
        scene.click(QPointF(track.center().x(), track.center().y()));
        QVERIFY(std::abs(service->volume() - 0.5) < 0.15);
        // Beside the panel, on the top bar: a press on the page would also reach what lies under it
        // (a banner that asks for a sign-in).
        scene.click(QPointF(300, 45));

        // The page: the lyrics follow the song.
        scene.click(barItem(scene, QStringLiteral("playingCover")));
        QTRY_VERIFY_WITH_TIMEOUT(kit::ServiceRegistry::current().get<Playing>().controller() &&
                                     scene.find(QStringLiteral("playingSheet"))->y() == 0,
                                 5000);
        dragTo(scene, 5, std::trunc(service->durationSeconds()));
        QTRY_VERIFY_WITH_TIMEOUT(service->positionSeconds() < 8, 5000);
        const int early = LrcService::find()->currentIndex();
        QTRY_VERIFY_WITH_TIMEOUT(LrcService::find()->currentIndex() > early, 15000);
        qInfo("frames per second, playing, page open: %.1f", framesPerSecond(scene, 8000));
        scene.save(QStringLiteral("playing-devserver-page"));
        scene.click(barItem(scene, QStringLiteral("playPauseButton")));
        QTRY_COMPARE_WITH_TIMEOUT(service->playerState(), PlayerState::paused, 5000);
        QTest::qWait(300);
        qInfo("frames per second, paused, page open: %.1f", framesPerSecond(scene, 8000));
    }
};

TAVELO_TEST_MAIN(TestPlayingDevServer)
#include "tst_playing_devserver.moc"
