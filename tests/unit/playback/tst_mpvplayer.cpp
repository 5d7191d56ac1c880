#include "RegistryTestMain.h"
#include "playback/MpvLibrary.h"
#include "playback/MpvPlayer.h"
#include "playback/StringUtil.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

#include <sys/stat.h>

#include <cmath>
#include <deque>

using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace {

// A mono 16-bit sine tone of `seconds` as a WAV file.
bool writeTone(const QString& path, double seconds) {
    const int rate = 8000;
    const int samples = int(rate * seconds);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A stand-in engine that writes down what it is told and hands out the events a test queues,
// writing down when each is taken.
struct FakeMpv {
    QStringList log;
    std::deque<mpv_event> events;
    mpv_event taken{};
    void (*wakeup)(void*) = nullptr;
    void* context = nullptr;

    // The engine the next create() hands out: the C functions have no other way to find it.
    static inline FakeMpv* next = nullptr;

    static FakeMpv& of(mpv_handle* handle) { return *reinterpret_cast<FakeMpv*>(handle); }
    static MpvApi api() {
        MpvApi api;
        api.create = [] { return reinterpret_cast<mpv_handle*>(std::exchange(next, nullptr)); };
        api.setOptionString = [](mpv_handle*, const char*, const char*) { return 0; };
        api.initialize = [](mpv_handle*) { return 0; };
        api.terminateDestroy = [](mpv_handle*) {};
        api.observeProperty = [](mpv_handle*, uint64_t, const char*, mpv_format) { return 0; };
        api.setWakeupCallback = [](mpv_handle* handle, void (*callback)(void*), void* context) {
            of(handle).wakeup = callback;
            of(handle).context = context;
        };
        api.waitEvent = [](mpv_handle* handle, double) {
            FakeMpv& fake = of(handle);
            fake.taken = mpv_event{};
            if (!fake.events.empty()) {
                fake.taken = fake.events.front();
                fake.events.pop_front();
                if (fake.taken.event_id == MPV_EVENT_START_FILE)
                    fake.log << QStringLiteral("<start-file>");
            }
            return &fake.taken;
        };
        api.errorString = [](int) { return "error"; };
        api.commandAsync = [](mpv_handle* handle, uint64_t reply, const char** command) {
            QStringList words;
            for (const char** word = command; *word; ++word)
                words << QString::fromUtf8(*word);
            of(handle).log << words.join(QLatin1Char(' '));
            if (reply != 0) {
                // Answered in the player's next drain.
                mpv_event event{};
                event.event_id = MPV_EVENT_COMMAND_REPLY;
                event.reply_userdata = reply;
                of(handle).events.push_back(event);
            }
            return 0;
        };
        api.setPropertyAsync = [](mpv_handle* handle, uint64_t, const char* name, mpv_format format,
                                  void* data) {
            if (format == MPV_FORMAT_FLAG)
                of(handle).log << QStringLiteral("%1=%2").arg(
                    QLatin1String(name),
                    *static_cast<int*>(data) ? QStringLiteral("yes") : QStringLiteral("no"));
            return 0;
        };
        return api;
    }

    // The engine reports `id`; the player drains it from its event loop.
    void report(mpv_event_id id) {
        mpv_event event{};
        event.event_id = id;
        events.push_back(event);
        wakeup(context);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestMpvPlayer : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    QString _tone;
    MpvLibrary _engine;

private slots:
    void initTestCase() {
        _tone = _dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeTone(_tone, 1.2));
        QVERIFY(qEnvironmentVariable("TAVELO_AO_NULL") == QLatin1String("1"));
        // Every player below finds the engine loaded; the two tests of the loading bring their own.
        _engine.start();
        QTRY_VERIFY_WITH_TIMEOUT(_engine.isSettled(), 10000);
        QVERIFY2(_engine.api(), qPrintable(_engine.errorString()));
    }

    // The program makes its player while the library is still loading: what the player is
    // asked meanwhile is done in the order it was asked, once the library is there.
    void askedWhileLoadingIsDoneInOrder() {
        const QString longTone = _dir.filePath(QStringLiteral("early.wav"));
        QVERIFY(writeTone(longTone, 4.0));
        MpvLibrary library;
        MpvPlayer player(library);
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        player.setVolume(30);
        // Played (which starts the load), then paused before it could start: it must rest
        // paused, never play.
        player.open(longTone, true);
        player.pause();
        QVERIFY(!player.isSettled());
        QTRY_VERIFY_WITH_TIMEOUT(player.isSettled(), 10000);
        QVERIFY(player.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty(), 5000);
        QTest::qWait(300);
        for (const QList<QVariant>& report : std::as_const(playing))
            QVERIFY(!report.at(0).toBool());
        QVERIFY(failed.isEmpty());
        QCoro::waitFor(player.seek(2500ms));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing.last().at(0).toBool(), 5000);
    }

    // A song loaded paused (the restored queue) does not load the library: a run in which
    // nothing plays never maps it. Whatever wants sound loads it, and what was asked before is
    // done then.
    void libraryLoadsWhenSoundIsWanted_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("prepare") << "prepare";
        QTest::newRow("play") << "play";
        QTest::newRow("seek") << "seek";
    }
    void libraryLoadsWhenSoundIsWanted() {
        QFETCH(QString, trigger);
        MpvLibrary library;
        MpvPlayer player(library);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        player.setVolume(40);
        player.open(_tone, false);
        player.pause();
        // The library is in this process already (the test case's own), so a started load
        // would settle within this wait.
        QTest::qWait(200);
        QVERIFY(!library.isSettled());
        QVERIFY(!player.isSettled());
        if (trigger == QLatin1String("prepare"))
            player.prepare();
        else if (trigger == QLatin1String("play"))
            player.play();
        else
            QCoro::waitFor(player.seek(500ms));
        QTRY_VERIFY_WITH_TIMEOUT(player.isSettled(), 10000);
        QVERIFY(player.isValid());
        QVERIFY(failed.isEmpty());
    }

    // A library that cannot be loaded loses nothing: the cause is logged once, every song asked
    // for fails as a song that cannot be played, and the player never claims to play.
    void withoutTheLibraryNothingPlays() {
        MpvLibrary library(QStringLiteral("libtavelo-no-such-engine.so.0"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("could not be loaded")));
        MpvPlayer player(library);
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        player.open(_tone, true);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QCOMPARE(failed.front().at(0).toString(), _tone);
        QVERIFY(player.isSettled());
        QVERIFY(!player.isValid());
        QVERIFY(!library.api());
        QVERIFY(library.errorString().contains(QLatin1String("libtavelo-no-such-engine")));
        QCoro::waitFor(player.seek(1s));
        player.open(_tone, true);
        QCOMPARE(failed.size(), 2);
        QTest::qWait(200);
        QVERIFY(playing.isEmpty());
    }

    void playsToTheEndAndAgainAfterASeekToStart() {
        MpvPlayer player(_engine);
        QVERIFY(player.isSettled());
        QVERIFY(player.isValid());
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        QSignalSpy completed(&player, &PlayerEngine::completedChanged);
        QSignalSpy duration(&player, &PlayerEngine::durationChanged);
        QSignalSpy position(&player, &PlayerEngine::positionChanged);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        player.setVolume(40);
        player.open(_tone, true);
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty() && playing.last().at(0).toBool(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty(), 5000);
        const auto length = duration.last().at(0).value<microseconds>();
        QVERIFY2(length > 1100ms && length < 1300ms, qPrintable(QString::number(length.count())));
        QTRY_VERIFY_WITH_TIMEOUT(!completed.isEmpty() && completed.last().at(0).toBool(), 5000);
        QVERIFY(position.size() > 2);
        QVERIFY(!playing.last().at(0).toBool()); // at the end it rests
        QVERIFY(failed.isEmpty());

        // What the single mode does: back to the start and play, without loading again.
        completed.clear();
        QCoro::waitFor(player.seek(0us));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!completed.isEmpty() && completed.last().at(0).toBool(), 5000);
    }

    void openPausedSeeksAndResumes() {
        const QString longTone = _dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(writeTone(longTone, 4.0));
        MpvPlayer player(_engine);
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        QSignalSpy position(&player, &PlayerEngine::positionChanged);
        player.open(longTone, false);
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty(), 5000);
        QCOMPARE(playing.last().at(0).toBool(), false);
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(player.seek(2500ms));
        QVERIFY2(clock.elapsed() < 2000, "the seek's reply was not heard");
        QTRY_VERIFY_WITH_TIMEOUT(!position.isEmpty() && position.last().at(0).value<microseconds>() >= 2490ms,
                                 5000);
        QCOMPARE(playing.size(), 1); // still paused
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing.last().at(0).toBool(), 5000);
        player.pause();
        QTRY_VERIFY_WITH_TIMEOUT(!playing.last().at(0).toBool(), 5000);
    }

    void stopSilencesTheSongWithoutEndingIt() {
        const QString longTone = _dir.filePath(QStringLiteral("stop.wav"));
        QVERIFY(writeTone(longTone, 4.0));
        MpvPlayer player(_engine);
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        QSignalSpy completed(&player, &PlayerEngine::completedChanged);
        QSignalSpy position(&player, &PlayerEngine::positionChanged);
        player.open(longTone, true);
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty() && playing.last().at(0).toBool(), 5000);
        player.stop();
        QVERIFY(!playing.last().at(0).toBool()); // at once
        QTest::qWait(300);
        position.clear();
        QTest::qWait(300);
        QVERIFY(position.isEmpty()); // nothing moves any more
        QVERIFY(!playing.last().at(0).toBool());
        for (const QList<QVariant>& report : std::as_const(completed))
            QVERIFY(!report.at(0).toBool());
        player.play(); // nothing loaded: nothing to resume
        QTest::qWait(200);
        QVERIFY(!playing.last().at(0).toBool());
    }

    // A newly chosen song is heard without any of the old one: "play" never reaches the engine
    // while the file before may still be there to resume, only once the engine has started the
    // new file; pausing is never held back. And a song opened paused on an empty engine (the
    // queue restored at start-up) reaches it only when it is played or sought in.
    // Steps: open / open-paused a file, pause, play, stop, seek; "started" and "loaded" are the
    // engine's reports. The log holds what the engine is told and, in <>, when the player took
    // the engine's start report.
    void engineIsToldInASafeOrder_data() {
        QTest::addColumn<QString>("before"); // what the old song is doing
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        const QStringList openB{"open B", "started"};
        QTest::newRow("nothing loaded yet")
            << "none" << openB << QStringList{"pause=no", "loadfile B replace", "<start-file>"};
        QTest::newRow("old song paused")
            << "paused" << openB << QStringList{"loadfile B replace", "<start-file>", "pause=no"};
        QTest::newRow("old song playing")
            << "playing" << openB << QStringList{"loadfile B replace", "<start-file>", "pause=no"};
        QTest::newRow("old song at its end")
            << "ended" << openB << QStringList{"loadfile B replace", "<start-file>", "pause=no"};
        QTest::newRow("opened paused over a playing song")
            << "playing" << QStringList{"open-paused B", "started"}
            << QStringList{"pause=yes", "loadfile B replace", "<start-file>"};
        QTest::newRow("two songs chosen in a row")
            << "paused" << QStringList{"open B", "open C", "started"}
            << QStringList{"loadfile B replace", "loadfile C replace", "<start-file>", "pause=no"};
        QTest::newRow("paused before the new song started")
            << "paused" << QStringList{"open B", "pause", "started"}
            << QStringList{"loadfile B replace", "pause=yes", "<start-file>", "pause=yes"};
        QTest::newRow("paused and played before the new song started")
            << "paused" << QStringList{"open B", "pause", "play", "started"}
            << QStringList{"loadfile B replace", "pause=yes", "<start-file>", "pause=no"};
        QTest::newRow("played again after a stop")
            << "paused" << QStringList{"stop", "open B", "started"}
            << QStringList{"stop", "pause=no", "loadfile B replace", "<start-file>"};
        QTest::newRow("restored song rests untouched")
            << "none" << QStringList{"open-paused B", "pause"} << QStringList{"pause=yes"};
        QTest::newRow("restored song played")
            << "none" << QStringList{"open-paused B", "play", "started"}
            << QStringList{"pause=no", "loadfile B replace", "<start-file>"};
        QTest::newRow("restored song sought in, then played")
            << "none" << QStringList{"open-paused B", "seek", "started", "loaded", "play"}
            << QStringList{"pause=yes", "loadfile B replace", "<start-file>", "seek 2.500000 absolute",
                           "pause=no"};
        QTest::newRow("restored song replaced by a chosen one")
            << "none" << QStringList{"open-paused B", "open C", "started"}
            << QStringList{"pause=no", "loadfile C replace", "<start-file>"};
        QTest::newRow("restored song stopped, then played")
            << "none" << QStringList{"open-paused B", "stop", "play"} << QStringList{"stop", "pause=no"};
        QTest::newRow("opened paused after a stop rests untouched")
            << "playing" << QStringList{"stop", "open-paused B"} << QStringList{"stop"};
    }
    void engineIsToldInASafeOrder() {
        QFETCH(QString, before);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        // Three files the checks on addresses let through; the stand-in never reads them.
        QHash<QString, QString> files;
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            files.insert(name, _dir.filePath(name + QStringLiteral(".wav")));
            QVERIFY(QFileInfo::exists(files.value(name)) || QFile::copy(_tone, files.value(name)));
        }
        auto named = [&](const QString& words) {
            QStringList out;
            for (const QString& word : words.split(QLatin1Char(' ')))
                out << files.value(word, word);
            return out.join(QLatin1Char(' '));
        };
        FakeMpv fake;
        FakeMpv::next = &fake;
        MpvLibrary library(FakeMpv::api());
        MpvPlayer player(library);
        QVERIFY(player.isValid());
        if (before != QLatin1String("none")) {
            player.open(files.value(QStringLiteral("A")), true);
            fake.report(MPV_EVENT_START_FILE);
            fake.report(MPV_EVENT_FILE_LOADED);
            if (before == QLatin1String("paused"))
                player.pause();
            if (before == QLatin1String("ended")) {
                int yes = 1;
                mpv_event_property eof{"eof-reached", MPV_FORMAT_FLAG, &yes};
                mpv_event event{};
                event.event_id = MPV_EVENT_PROPERTY_CHANGE;
                event.reply_userdata = 4; // the end-of-file flag's observer
                event.data = &eof;
                fake.events.push_back(event);
                fake.wakeup(fake.context);
                QCoreApplication::processEvents();
            }
        }
        fake.log.clear();
        std::optional<QCoro::Task<>> seek;
        for (const QString& step : steps) {
            const QStringList words = named(step).split(QLatin1Char(' '));
            if (words.first() == QLatin1String("open"))
                player.open(words.at(1), true);
            else if (words.first() == QLatin1String("open-paused"))
                player.open(words.at(1), false);
            else if (step == QLatin1String("pause"))
                player.pause();
            else if (step == QLatin1String("play"))
                player.play();
            else if (step == QLatin1String("stop"))
                player.stop();
            else if (step == QLatin1String("seek"))
                seek = player.seek(2500ms);
            else if (step == QLatin1String("started"))
                fake.report(MPV_EVENT_START_FILE);
            else if (step == QLatin1String("loaded"))
                fake.report(MPV_EVENT_FILE_LOADED);
            else
                QFAIL(qPrintable(step));
        }
        for (QString& line : expected)
            line = named(line);
        if (seek) {
            QElapsedTimer clock;
            clock.start();
            QCoro::waitFor(std::move(*seek));
            QVERIFY2(clock.elapsed() < 1000, "the seek's reply was not heard");
        }
        QCOMPARE(fake.log, expected);
    }

    // Song addresses come from the service: only web addresses go to the engine as they are,
    // and the engine itself opens nothing but web addresses and plain files.
    void songAddresses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source"); // what the play service hands to the engine
        QTest::addColumn<bool>("engineRefuses");
        QTest::newRow("https") << "https://127.0.0.1:9/a b.mp3"
                               << "https://127.0.0.1:9/a%20b.mp3" << false;
        QTest::newRow("http") << "http://127.0.0.1:9/a.mp3"
                              << "http://127.0.0.1:9/a.mp3" << false;
        QTest::newRow("upper-case scheme") << "HTTPS://127.0.0.1:9/a.mp3"
                                           << "HTTPS://127.0.0.1:9/a.mp3" << false;
        QTest::newRow("file address") << "file://TONE"
                                      << "" << true;
        QTest::newRow("absolute path") << "TONE"
                                       << "" << false;
        QTest::newRow("named pipe") << "FIFO"
                                    << "" << true;
        QTest::newRow("link to a file") << "LINK"
                                        << "" << true;
        QTest::newRow("web scheme without a host") << "https:///etc/passwd"
                                                   << "" << true;
        QTest::newRow("scheme that only starts like http") << "httpx://127.0.0.1/a"
                                                           << "" << true;
        QTest::newRow("filter graph") << "lavfi://sine"
                                      << "" << true;
    }
    void songAddresses() {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(bool, engineRefuses);
        const QString fifo = _dir.filePath(QStringLiteral("pipe"));
        QVERIFY(QFileInfo::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString link = _dir.filePath(QStringLiteral("link.wav"));
        QVERIFY(QFileInfo(link).isSymLink() || QFile::link(_tone, link));
        path.replace(QStringLiteral("TONE"), _tone)
            .replace(QStringLiteral("FIFO"), fifo)
            .replace(QStringLiteral("LINK"), link);

        QCOMPARE(QCoro::waitFor(StringUtil::source(path, QStringLiteral("7"))), source);

        MpvPlayer player(_engine);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        // What the engine is given: the play service's address, or the service's own text.
        player.open(source.isEmpty() ? path : source, false);
        if (engineRefuses) {
            // Refused at once, before the engine sees it (a pipe would block its reader).
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.front().at(1).toString(), QStringLiteral("not a web address or a plain file"));
        } else {
            QTest::qWait(50);
            for (const QList<QVariant>& report : std::as_const(failed))
                QVERIFY(report.at(1).toString() != QLatin1String("not a web address or a plain file"));
        }
    }

    void failedLoadIsNeverACompletion_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("reachesEngine");
        QTest::newRow("missing file") << "missing.wav" << true;
        QTest::newRow("not audio") << "garbage.wav" << true;
        QTest::newRow("filter graph") << "lavfi://sine" << false;
        QTest::newRow("relative path") << "relative.wav" << false;
        QTest::newRow("empty") << "" << false;
    }
    void failedLoadIsNeverACompletion() {
        QFETCH(QString, address);
        QFETCH(bool, reachesEngine);
        QFile garbage(_dir.filePath(QStringLiteral("garbage.wav")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(20000, '\x5a'));
        garbage.close();
        if (reachesEngine)
            address = _dir.filePath(address);

        MpvPlayer player(_engine);
        QSignalSpy completed(&player, &PlayerEngine::completedChanged);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        player.open(address, true);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QTest::qWait(300);
        for (const QList<QVariant>& report : std::as_const(completed))
            QVERIFY(!report.at(0).toBool());
        for (const QList<QVariant>& report : std::as_const(playing))
            QVERIFY(!report.at(0).toBool());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestMpvPlayer)
#include "tst_mpvplayer.moc"
