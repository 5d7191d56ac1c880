/*
 * Tests two things: the mm:ss duration formatting, and how the seek bar controller handles drags
 * against a play service driven by a fake engine. Each test reports positions, durations and play
 * state through the fake engine. It then checks what the bar shows and which seeks reached the
 * engine.
 */
#include "PlaybackFakes.h"
#include "RegistryTestMain.h"

#include "playback/DurationUtil.h"
#include "playback/PlayService.h"
#include "playback/SeekBarController.h"
#include "playback/TaveloAudioHandler.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;
using std::chrono::microseconds;

class TestSeekBar : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all test functions, so every test sees the same application identity.
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
    }

    // Seconds are truncated, not rounded, and minutes wrap at 60 with hours dropped. For example,
    // 59.9 s gives 00:59, 3 min 5.4 s gives 03:05, and 61 min gives 01:00.
    void mmss_data() {
        QTest::addColumn<microseconds>("duration");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << microseconds(0) << "00:00";
        QTest::newRow("seconds truncated") << microseconds(59900ms) << "00:59";
        QTest::newRow("example") << microseconds(3min + 5400ms) << "03:05";
        QTest::newRow("61 minutes") << microseconds(61min) << "01:00";
        QTest::newRow("hours not shown") << microseconds(1h + 2min + 3s) << "02:03";
        QTest::newRow("ten hours and more") << microseconds(10h + 2min + 3s) << "02:03";
    }
    // Checks both entry points. The instance formatter takes seconds as a double, e.g. 185400000
    // µs / 1e6 = 185.4.
    void mmss() {
        QFETCH(microseconds, duration);
        QFETCH(QString, text);
        QCOMPARE(DurationUtil::mmss(duration), text);
        QCOMPARE(DurationUtil().mmssOf(double(duration.count()) / 1e6), text);
    }

    void dragHoldsTheSliderAndSeeksOnce() {
        auto songs = std::make_shared<FakeSongSource>();
        SongDetailBo detail;
        detail.id = QStringLiteral("1");
        detail.path = QStringLiteral("https://cdn.test/1.mp3");
        songs->details.insert(QStringLiteral("1"), detail);
        FakeEngine* engine = nullptr;
        PlayService::Dependencies deps;
        // The service owns the engine it makes. The factory keeps a raw pointer so the test can
        // drive the fake and read back its opens and seeks.
        deps.makeEngine = [&] {
            auto made = std::make_unique<FakeEngine>();
            engine = made.get();
            return made;
        };
        deps.songs = songs;
        PlayService service(deps);
        service.start();
        SeekBarController bar(&service);

        // Nothing loaded: the drag ends without a seek, and the bar follows the engine again.
        bar.startSeek(0);
        bar.seeking(12.25);
        QCoro::waitFor(bar.endSeek(0));
        QVERIFY(!bar.isSeeking());
        QVERIFY(engine->seeks.isEmpty());
        engine->reportsPosition(1s);
        QCOMPARE(bar.shownPosition(), microseconds(1s));

        SongBo song;
        song.id = QStringLiteral("1");
        service.setList({song}, QStringLiteral("1"));
        // Opening happens asynchronously, so this polls through the event loop until the engine
        // has been opened.
        QTRY_COMPARE(engine->opened.size(), 1);
        engine->reportsPlaying(true);
        engine->reportsDuration(100s);
        engine->reportsPosition(2s);
        QCOMPARE(bar.shownPosition(), microseconds(2s));

        bar.startSeek(2);
        QVERIFY(bar.isSeeking());
        bar.seeking(40.5);
        // While the drag is held, engine reports move only the service position, not the bar.
        engine->reportsPosition(3s); // dropped, not kept for later
        QCOMPARE(bar.shownPosition(), microseconds(40500ms));
        QCOMPARE(service.position(), microseconds(3s)); // the time label still follows the engine
        // endSeek is a coroutine; waitFor runs it to completion. The 40.5 s drag value becomes a
        // single 40500 ms seek.
        QCoro::waitFor(bar.endSeek(40.5));
        QCOMPARE(engine->seeks, QList<microseconds>{40500ms});
        QVERIFY(!bar.isSeeking());
        engine->reportsPosition(41s);
        QCOMPARE(bar.shownPosition(), microseconds(41s));

        // Beyond the song: no seek, but the bar is released.
        bar.startSeek(0);
        // 101 s is past the reported 100 s duration.
        bar.seeking(101);
        QCoro::waitFor(bar.endSeek(101));
        QCOMPARE(engine->seeks.size(), 1);
        QVERIFY(!bar.isSeeking());

        // After closing, the bar ignores engine reports and keeps the last dragged value, 101 s.
        bar.onClose();
        engine->reportsPosition(50s);
        QCOMPARE(bar.shownPosition(), microseconds(101s));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestSeekBar)
#include "tst_seekbar.moc"
