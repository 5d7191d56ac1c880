// The application's side of the media session: the publisher between the play service (with a
// fake engine) and the handler. The system's commands act as the playing bar's buttons do, the
// play modes map onto repeat and shuffle both ways, and the published position and length are the
// engine's for the song the engine really holds.
#include "../playback/PlaybackFakes.h"
#include "RegistryTestMain.h"

#include "base/Strings.h"
#include "playback/MediaSessionPublisher.h"
#include "playback/PlayService.h"
#include "playback/TaveloAudioHandler.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;
using mediasession::ProcessingState;
using mediasession::RepeatMode;
using mediasession::ShuffleMode;

namespace {

SongBo song(const QString& id) {
    SongBo s;
    s.id = id;
    s.ids = QJsonValue(id.toInt() + 100);
    s.name = QStringLiteral("name-") + id;
    s.sn = QStringLiteral("singer-") + id;
    s.photos = QStringLiteral("https://img.test/") + id + QStringLiteral(".png");
    return s;
}

QString address(const QString& id) {
    return QStringLiteral("https://cdn.test/") + id + QStringLiteral(".mp3");
}

SongDetailBo detailOf(const QString& id) {
    SongDetailBo d = SongDetailBo::fromSong(song(id));
    d.path = address(id);
    return d;
}

// What the engine was asked to do, in words.
QStringList effectsOf(const FakeEngine& engine) {
    QStringList effects;
    for (int i = 0; i < engine.plays; ++i)
        effects << QStringLiteral("play");
    for (int i = 0; i < engine.pauses; ++i)
        effects << QStringLiteral("pause");
    for (const std::chrono::microseconds seek : engine.seeks)
        effects << QStringLiteral("seek %1s").arg(double(seek.count()) / 1e6);
    for (const auto& [address, play] : engine.opened)
        effects << QStringLiteral("open ") + QUrl(address).fileName();
    for (const double volume : engine.volumes)
        effects << QStringLiteral("volume %1").arg(volume);
    return effects;
}

} // namespace

class TestSessionPublisher : public QObject {
    Q_OBJECT

public:
    // The texts' locale (the service's placeholder song is named through it).
    static void registerRun(kit::ServiceRegistry& registry) {
        registry.put(StringsLocale::application(), QString(), true);
    }

private:
    FakeEngine* _engine = nullptr;
    std::shared_ptr<FakeSongSource> _songs;
    std::unique_ptr<TaveloAudioHandler> _handler;
    std::unique_ptr<PlayService> _service;
    std::unique_ptr<MediaSessionPublisher> _publisher;

    PlayService& make(PlayMode mode = PlayMode::loop) {
        PlayService::Dependencies deps;
        deps.makeEngine = [this] {
            auto engine = std::make_unique<FakeEngine>();
            _engine = engine.get();
            return engine;
        };
        deps.songs = _songs;
        deps.playMode = mode;
        deps.retryInterval = 5ms;
        _service = std::make_unique<PlayService>(deps);
        _publisher = std::make_unique<MediaSessionPublisher>(*_service, *_handler, QUrl());
        _service->start();
        return *_service;
    }

    bool waitOpened(const QString& id) {
        return QTest::qWaitFor([&] { return _engine->lastAddress() == address(id); }, 3000);
    }

    // `id` of the queue 1, 2, 3 loaded by the engine, which reports it plays (or not) at `at`
    // of its 200 s; what the engine was asked until then is forgotten.
    PlayService& loaded(const QString& id, bool playing = true, std::chrono::microseconds at = 10s) {
        PlayService& service = make();
        service.setList({song("1"), song("2"), song("3")}, id);
        if (!waitOpened(id))
            return service;
        _engine->reportsDuration(200s);
        _engine->reportsPosition(at);
        _engine->reportsPlaying(playing);
        _engine->plays = _engine->pauses = 0;
        _engine->seeks.clear();
        _engine->opened.clear();
        _engine->volumes.clear();
        return service;
    }

private slots:
    void init() {
        _songs = std::make_shared<FakeSongSource>();
        for (const char* id : {"1", "2", "3"})
            _songs->details.insert(id, detailOf(id));
        _handler = std::make_unique<TaveloAudioHandler>();
    }

    void cleanup() {
        _publisher.reset();
        _service.reset();
        _handler.reset();
        QTest::qWait(10); // abandoned requests end before their fakes go
    }

    // Each command does to the engine what the button of the playing bar with the same job does.
    void commandsActAsTheBarsButtons_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("play, paused") << "play" << false << QStringList{"play"};
        QTest::newRow("play, playing") << "play" << true << QStringList();
        QTest::newRow("pause, playing") << "pause" << true << QStringList{"pause"};
        QTest::newRow("pause, paused") << "pause" << false << QStringList();
        QTest::newRow("play-pause, playing") << "playPause" << true << QStringList{"pause"};
        QTest::newRow("play-pause, paused") << "playPause" << false << QStringList{"play"};
        QTest::newRow("stop") << "stop" << true << QStringList{"pause", "seek 0s"};
        QTest::newRow("next") << "next" << true << QStringList{"open 3.mp3"};
        QTest::newRow("previous") << "previous" << true << QStringList{"open 1.mp3"};
        QTest::newRow("seek") << "seek" << false << QStringList{"seek 30s"};
        QTest::newRow("volume") << "volume" << true << QStringList{"volume 40"};
    }

    void commandsActAsTheBarsButtons() {
        QFETCH(QString, command);
        QFETCH(bool, playing);
        QFETCH(QStringList, effects);
        PlayService& service = loaded(QStringLiteral("2"), playing);
        QVERIFY(_handler->handlesCommands());
        if (command == QLatin1String("play"))
            _handler->play();
        else if (command == QLatin1String("pause"))
            _handler->pause();
        else if (command == QLatin1String("playPause"))
            _handler->playPause();
        else if (command == QLatin1String("stop"))
            _handler->stop();
        else if (command == QLatin1String("next"))
            _handler->skipToNext();
        else if (command == QLatin1String("previous"))
            _handler->skipToPrevious();
        else if (command == QLatin1String("seek"))
            _handler->seek(30s);
        else if (command == QLatin1String("volume"))
            _handler->setVolume(0.4);
        if (command == QLatin1String("next") || command == QLatin1String("previous"))
            QVERIFY(waitOpened(command == QLatin1String("next") ? QStringLiteral("3") : QStringLiteral("1")));
        QCOMPARE(effectsOf(*_engine), effects);
        if (command == QLatin1String("volume")) {
            QCOMPARE(service.volume(), 0.4);
            QCOMPARE(_handler->playbackOptions().volume, 0.4);
        }
    }

    // The three modes as repeat and shuffle, and back: what the desktop asks for becomes the
    // mode the header's table names, reached with the mode button's own steps.
    void playModesBothWays_data() {
        QTest::addColumn<PlayMode>("start");
        QTest::addColumn<QString>("request");
        QTest::addColumn<PlayMode>("mode");
        QTest::addColumn<RepeatMode>("repeat");
        QTest::addColumn<ShuffleMode>("shuffle");
        const PlayMode loop = PlayMode::loop, single = PlayMode::single, random = PlayMode::random;
        const RepeatMode one = RepeatMode::one, all = RepeatMode::all;
        const ShuffleMode on = ShuffleMode::all, off = ShuffleMode::none;
        QTest::newRow("loop: repeat one") << loop << "repeat one" << single << one << off;
        QTest::newRow("loop: repeat all") << loop << "repeat all" << loop << all << off;
        QTest::newRow("loop: repeat none") << loop << "repeat none" << loop << all << off;
        QTest::newRow("loop: shuffle") << loop << "shuffle on" << random << all << on;
        QTest::newRow("loop: no shuffle") << loop << "shuffle off" << loop << all << off;
        QTest::newRow("single: repeat all") << single << "repeat all" << loop << all << off;
        QTest::newRow("single: repeat none") << single << "repeat none" << loop << all << off;
        QTest::newRow("single: shuffle") << single << "shuffle on" << random << all << on;
        QTest::newRow("single: no shuffle") << single << "shuffle off" << single << one << off;
        QTest::newRow("random: repeat one") << random << "repeat one" << single << one << off;
        QTest::newRow("random: repeat all") << random << "repeat all" << random << all << on;
        QTest::newRow("random: no shuffle") << random << "shuffle off" << loop << all << off;
    }

    void playModesBothWays() {
        QFETCH(PlayMode, start);
        QFETCH(QString, request);
        QFETCH(PlayMode, mode);
        QFETCH(RepeatMode, repeat);
        QFETCH(ShuffleMode, shuffle);
        PlayService& service = make(start);
        service.setList({song("1"), song("2"), song("3")}, QStringLiteral("2"));
        QVERIFY(waitOpened(QStringLiteral("2")));
        _engine->reportsPlaying(true);
        // As published from the start.
        QCOMPARE(_handler->playbackOptions().repeatMode,
                 start == PlayMode::single ? RepeatMode::one : RepeatMode::all);
        QCOMPARE(_handler->playbackOptions().shuffleMode,
                 start == PlayMode::random ? ShuffleMode::all : ShuffleMode::none);

        if (request == QLatin1String("repeat one"))
            _handler->setRepeatMode(RepeatMode::one);
        else if (request == QLatin1String("repeat all"))
            _handler->setRepeatMode(RepeatMode::all);
        else if (request == QLatin1String("repeat none"))
            _handler->setRepeatMode(RepeatMode::none);
        else
            _handler->setShuffleMode(request == QLatin1String("shuffle on") ? ShuffleMode::all
                                                                            : ShuffleMode::none);
        QCOMPARE(service.playMode(), mode);
        QCOMPARE(_handler->playbackOptions().repeatMode, repeat);
        QCOMPARE(_handler->playbackOptions().shuffleMode, shuffle);
        // The song plays on, in whichever order the mode walks the queue.
        QCOMPARE(service.currentSong()->id, QStringLiteral("2"));
        QCOMPARE(service.playOrder().size(), 3);
        QCOMPARE(_engine->opened.size(), 1);
    }

    // A newly chosen song stands at its start, not yet seekable, until the engine holds it: the
    // reports the engine still makes for the last song are not the new song's.
    void positionIsTheEnginesForTheSongItHolds() {
        PlayService& service = loaded(QStringLiteral("1"), true, 100s);
        QCOMPARE(_handler->playbackState().updatePosition, std::chrono::microseconds(100s));
        QCOMPARE(_handler->playbackState().processingState, ProcessingState::ready);
        QVERIFY(_handler->playbackState().systemActions.contains(mediasession::MediaAction::seek));
        QCOMPARE(_handler->mediaItem()->duration, std::optional<std::chrono::microseconds>(200s));

        _songs->delays.insert(QStringLiteral("2"), 200ms);
        service.playQueued(QStringLiteral("2"));
        _engine->reportsPosition(101s); // the last song goes on while the new one is fetched
        QCOMPARE(_handler->mediaItem()->id, QStringLiteral("2"));
        QCOMPARE(_handler->mediaItem()->duration, std::nullopt);
        QCOMPARE(_handler->playbackState().updatePosition, std::chrono::microseconds(0));
        QCOMPARE(_handler->playbackState().processingState, ProcessingState::loading);
        QVERIFY(!_handler->playbackState().systemActions.contains(mediasession::MediaAction::seek));
        QCOMPARE(_handler->playbackState().currentPosition(QDateTime::currentDateTimeUtc().addSecs(5)),
                 std::chrono::microseconds(0));

        // Taken by the engine: its reports count. The new song is as long as the last one, so the
        // engine reports no length; the length it has is published once the song plays.
        QVERIFY(waitOpened(QStringLiteral("2")));
        _engine->reportsPosition(0s);
        QCOMPARE(_handler->playbackState().processingState, ProcessingState::ready);
        QCOMPARE(_handler->mediaItem()->duration, std::nullopt);
        _engine->reportsPosition(300ms);
        QCOMPARE(_handler->playbackState().updatePosition, std::chrono::microseconds(300ms));
        QCOMPARE(_handler->mediaItem()->duration, std::optional<std::chrono::microseconds>(200s));

        // A seek inside the song (from the bar's slider) is published with the report that follows.
        QCoro::waitFor(service.seek(150s));
        _engine->reportsPosition(150s);
        QCOMPARE(_handler->playbackState().updatePosition, std::chrono::microseconds(150s));
        QVERIFY(_handler->playbackState().playing);
    }

    // A length reported while the engine still holds the last song is that song's.
    void lengthIsTheHeldSongs() {
        PlayService& service = loaded(QStringLiteral("1"));
        _songs->delays.insert(QStringLiteral("2"), 200ms);
        service.playQueued(QStringLiteral("2"));
        _engine->reportsDuration(190s);
        QCOMPARE(_handler->mediaItem()->id, QStringLiteral("2"));
        QCOMPARE(_handler->mediaItem()->duration, std::nullopt);
        QVERIFY(waitOpened(QStringLiteral("2")));
        _engine->reportsDuration(90s);
        QCOMPARE(_handler->mediaItem()->duration, std::optional<std::chrono::microseconds>(90s));
    }

    // The handler takes commands while the publisher is there, and none after it went.
    void commandsEndWithThePublisher() {
        loaded(QStringLiteral("2"), false);
        QVERIFY(_handler->handlesCommands());
        _publisher.reset();
        QVERIFY(!_handler->handlesCommands());
        _handler->play();
        QCOMPARE(effectsOf(*_engine), QStringList());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestSessionPublisher)
#include "tst_session_publisher.moc"
