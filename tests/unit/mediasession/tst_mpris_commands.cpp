// The MPRIS player against a fake player: the desktop's commands and settings reach the controls
// bound to the handler exactly when the matching Can* property says they may, the position and
// Seeked follow the published states, and Raise reaches the window.
#include "MprisTestBus.h"

#include "mediasession/MediaControls.h"
#include "mediasession/MediaSession.h"
#include "mediasession/MprisBackend.h"

#include <QDBusObjectPath>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using namespace mediasession;
using namespace mpristest;

namespace {

// A player that writes down what it is asked.
class FakeControls : public MediaControls {
public:
    QStringList asked;

    void play() override { asked << QStringLiteral("play"); }
    void pause() override { asked << QStringLiteral("pause"); }
    void playPause() override { asked << QStringLiteral("playPause"); }
    void stop() override { asked << QStringLiteral("stop"); }
    void skipToNext() override { asked << QStringLiteral("next"); }
    void skipToPrevious() override { asked << QStringLiteral("previous"); }
    void seek(std::chrono::microseconds position) override {
        asked << QStringLiteral("seek %1").arg(position.count());
    }
    void setVolume(double volume) override { asked << QStringLiteral("volume %1").arg(volume); }
    void setRepeatMode(RepeatMode mode) override {
        static const char* const names[] = {"none", "one", "all"};
        asked << QStringLiteral("repeat ") + QLatin1String(names[int(mode)]);
    }
    void setShuffleMode(ShuffleMode mode) override {
        asked << (mode == ShuffleMode::all ? QStringLiteral("shuffle all") : QStringLiteral("shuffle none"));
    }
};

class FakeWindow : public SessionWindow {
public:
    explicit FakeWindow(int* raises)
        : _raises(raises) {}
    void raise() override { ++*_raises; }

private:
    int* _raises;
};

// Publishes what it is given, like the application's handler.
class PublishingHandler : public BaseAudioHandler {
public:
    void updateMediaItem(const MediaItem& item) override { publishMediaItem(item); }
};

// What the application publishes for a song the engine holds.
PlaybackState loadedState(bool playing, std::chrono::microseconds position,
                          ProcessingState processing = ProcessingState::ready,
                          const QDateTime& at = QDateTime::currentDateTimeUtc()) {
    PlaybackState state;
    state.controls = {{MediaAction::skipToPrevious, QStringLiteral("Previous")},
                      {MediaAction::pause, QStringLiteral("Pause")},
                      {MediaAction::play, QStringLiteral("Play")},
                      {MediaAction::skipToNext, QStringLiteral("Next")}};
    if (processing == ProcessingState::ready)
        state.systemActions = {MediaAction::seek};
    state.processingState = processing;
    state.playing = playing;
    state.updatePosition = position;
    state.updateTime = at;
    return state;
}

MediaItem song(const QString& id, std::optional<std::chrono::microseconds> length = 60s) {
    MediaItem item;
    item.id = id;
    item.title = QStringLiteral("ᠳᠠᠭᠤᠤ");
    item.artist = QStringLiteral("ᠰᠢᠩᠭᠡᠨ");
    item.duration = length;
    return item;
}

QString trackOf(const QVariantMap& meta) {
    return meta.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
}

} // namespace

// What the bus announces: property changes of the player interface and Seeked signals.
class Announcements : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

    bool listen() {
        return reader().connect(service, path, properties, QStringLiteral("PropertiesChanged"), this,
                                SLOT(onChanged(QString, QVariantMap, QStringList))) &&
               reader().connect(service, path, player, QStringLiteral("Seeked"), this,
                                SLOT(onSeeked(qlonglong)));
    }
    // Everything announced so far, merged (later values win).
    QVariantMap merged() const {
        QVariantMap all;
        for (const QVariantMap& change : changes)
            all.insert(change);
        return all;
    }
    // Waits for the bus to deliver what was sent before a round trip to the player.
    void settle() { busProperty(root, QStringLiteral("Identity")); }

public slots:
    void onChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == player)
            changes.append(changed);
    }
    void onSeeked(qlonglong position) { seeks.append(position); }
};

class TestMprisCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(reader().isConnected(), "the test needs a session bus"); }

    void cleanup() {
        _session.reset();
        _controls = FakeControls();
        _raises = 0;
    }

    // The transport controls are offered while an item is loaded and a player is bound, and
    // desktops hear when that changes; CanControl only says whether a player is bound.
    void controlsAreOfferedWhileSomethingIsLoaded() {
        PublishingHandler* handler = start(false);
        Announcements heard;
        QVERIFY(heard.listen());
        const QStringList transport{"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek"};
        auto offered = [&] {
            QStringList names;
            for (const QString& name : transport + QStringList{"CanControl"}) {
                if (busProperty(player, name).toBool())
                    names << name;
            }
            return names;
        };
        QCOMPARE(offered(), QStringList());

        handler->updateMediaItem(song(QStringLiteral("7")));
        handler->setPlaybackState(loadedState(false, 0s));
        QCOMPARE(offered(), QStringList()); // nothing bound yet
        QCOMPARE(callMethod(player, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(_controls.asked, QStringList());

        handler->setControls(&_controls);
        QCOMPARE(offered(), transport + QStringList{"CanControl"});
        heard.settle();
        for (const QString& name : transport)
            QVERIFY2(heard.merged().value(name).toBool(), qPrintable(name));

        // Loaded but not yet seekable (the engine has not taken the song): everything but seeking.
        handler->setPlaybackState(loadedState(true, 0s, ProcessingState::loading));
        QCOMPARE(offered(), (QStringList{"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"}));
        heard.settle();
        QCOMPARE(heard.changes.last().value(QStringLiteral("CanSeek")), QVariant(false));

        handler->setControls(nullptr);
        QCOMPARE(offered(), QStringList());
        QCOMPARE(callMethod(player, QStringLiteral("Next")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(_controls.asked, QStringList());
    }

    // Each method reaches the player as the one command it stands for; a seek is turned into an
    // absolute position inside the item, and requests that make no sense are dropped.
    void methodsReachThePlayer_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QStringList>("asked");
        const QDBusObjectPath current(QStringLiteral("/org/mpris/MediaPlayer2/tavelo/track/7"));
        const QDBusObjectPath stale(QStringLiteral("/org/mpris/MediaPlayer2/tavelo/track/6"));
        auto path = [](const QDBusObjectPath& p) { return QVariant::fromValue(p); };
        QTest::newRow("Play") << "Play" << QVariantList() << QStringList{"play"};
        QTest::newRow("Pause") << "Pause" << QVariantList() << QStringList{"pause"};
        QTest::newRow("PlayPause") << "PlayPause" << QVariantList() << QStringList{"playPause"};
        QTest::newRow("Stop") << "Stop" << QVariantList() << QStringList{"stop"};
        QTest::newRow("Next") << "Next" << QVariantList() << QStringList{"next"};
        QTest::newRow("Previous") << "Previous" << QVariantList() << QStringList{"previous"};
        // The item is paused at 10 s of its 60 s.
        QTest::newRow("Seek forward")
            << "Seek" << QVariantList{qlonglong(5'000'000)} << QStringList{"seek 15000000"};
        QTest::newRow("Seek back") << "Seek" << QVariantList{qlonglong(-4'000'000)}
                                   << QStringList{"seek 6000000"};
        QTest::newRow("Seek before the start")
            << "Seek" << QVariantList{qlonglong(-20'000'000)} << QStringList{"seek 0"};
        QTest::newRow("Seek past the end is Next")
            << "Seek" << QVariantList{qlonglong(51'000'000)} << QStringList{"next"};
        QTest::newRow("Seek by the largest step")
            << "Seek" << QVariantList{std::numeric_limits<qlonglong>::max()} << QStringList{"next"};
        QTest::newRow("SetPosition") << "SetPosition" << QVariantList{path(current), qlonglong(30'000'000)}
                                     << QStringList{"seek 30000000"};
        QTest::newRow("SetPosition at the end")
            << "SetPosition" << QVariantList{path(current), qlonglong(60'000'000)}
            << QStringList{"seek 60000000"};
        QTest::newRow("SetPosition of another item")
            << "SetPosition" << QVariantList{path(stale), qlonglong(30'000'000)} << QStringList();
        QTest::newRow("SetPosition before the start")
            << "SetPosition" << QVariantList{path(current), qlonglong(-1)} << QStringList();
        QTest::newRow("SetPosition past the end")
            << "SetPosition" << QVariantList{path(current), qlonglong(60'000'001)} << QStringList();
    }

    void methodsReachThePlayer() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QStringList, asked);
        PublishingHandler* handler = start();
        handler->updateMediaItem(song(QStringLiteral("7")));
        handler->setPlaybackState(loadedState(false, 10s));
        QCOMPARE(trackOf(metadata()), QStringLiteral("/org/mpris/MediaPlayer2/tavelo/track/7"));
        const QDBusMessage reply = callMethod(player, method, arguments);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(_controls.asked, asked);
    }

    // Volume, LoopStatus and Shuffle are written through the bus and reach the player; what the
    // player then publishes is what they read back, and desktops hear of each change.
    void settingsReachThePlayer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("Volume") << "Volume" << QVariant(0.4) << QStringList{"volume 0.4"};
        QTest::newRow("Volume below silence") << "Volume" << QVariant(-0.5) << QStringList{"volume 0"};
        QTest::newRow("LoopStatus Track")
            << "LoopStatus" << QVariant(QStringLiteral("Track")) << QStringList{"repeat one"};
        QTest::newRow("LoopStatus Playlist")
            << "LoopStatus" << QVariant(QStringLiteral("Playlist")) << QStringList{"repeat all"};
        QTest::newRow("LoopStatus None")
            << "LoopStatus" << QVariant(QStringLiteral("None")) << QStringList{"repeat none"};
        QTest::newRow("LoopStatus unknown")
            << "LoopStatus" << QVariant(QStringLiteral("Forever")) << QStringList();
        QTest::newRow("Shuffle on") << "Shuffle" << QVariant(true) << QStringList{"shuffle all"};
        QTest::newRow("Shuffle off") << "Shuffle" << QVariant(false) << QStringList{"shuffle none"};
    }

    void settingsReachThePlayer() {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QStringList, asked);
        PublishingHandler* handler = start();
        handler->updateMediaItem(song(QStringLiteral("7")));
        setBusProperty(player, name, value);
        QCOMPARE(_controls.asked, asked);

        // Unbound, the same request goes nowhere.
        handler->setControls(nullptr);
        setBusProperty(player, name, value);
        QCOMPARE(_controls.asked, asked);
    }

    void optionsAreReadAndAnnounced() {
        PublishingHandler* handler = start();
        Announcements heard;
        QVERIFY(heard.listen());
        handler->setPlaybackOptions({0.25, RepeatMode::one, ShuffleMode::none});
        QCOMPARE(busProperty(player, QStringLiteral("Volume")).toDouble(), 0.25);
        QCOMPARE(busProperty(player, QStringLiteral("LoopStatus")).toString(), QStringLiteral("Track"));
        QCOMPARE(busProperty(player, QStringLiteral("Shuffle")).toBool(), false);
        heard.settle();
        QCOMPARE(heard.changes.size(), 1);
        QCOMPARE(heard.changes.last().value(QStringLiteral("Volume")).toDouble(), 0.25);
        QCOMPARE(heard.changes.last().value(QStringLiteral("LoopStatus")).toString(),
                 QStringLiteral("Track"));

        handler->setPlaybackOptions({0.25, RepeatMode::all, ShuffleMode::all});
        QCOMPARE(busProperty(player, QStringLiteral("LoopStatus")).toString(), QStringLiteral("Playlist"));
        QCOMPARE(busProperty(player, QStringLiteral("Shuffle")).toBool(), true);
        heard.settle();
        QCOMPARE(heard.changes.size(), 2);
        QCOMPARE(QStringList(heard.changes.last().keys()), (QStringList{"LoopStatus", "Shuffle"}));

        // The same options again: nothing to announce.
        handler->setPlaybackOptions({0.25, RepeatMode::all, ShuffleMode::all});
        heard.settle();
        QCOMPARE(heard.changes.size(), 2);
    }

    // The position is the engine's as last published, moved on by the time since while playing,
    // never past the end, and standing still while the item loads.
    void positionFollowsThePublishedState_data() {
        QTest::addColumn<int>("processing");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qint64>("lengthSeconds"); // 0: unknown
        QTest::addColumn<qint64>("lowestMs");
        QTest::addColumn<qint64>("highestMs");
        const int ready = int(ProcessingState::ready);
        const int loading = int(ProcessingState::loading);
        // Published at 10 s, 2 s ago.
        QTest::newRow("playing moves on") << ready << true << qint64(60) << qint64(12'000) << qint64(13'500);
        QTest::newRow("paused stands") << ready << false << qint64(60) << qint64(10'000) << qint64(10'000);
        QTest::newRow("loading stands") << loading << true << qint64(60) << qint64(10'000) << qint64(10'000);
        QTest::newRow("never past the end")
            << ready << true << qint64(11) << qint64(11'000) << qint64(11'000);
        QTest::newRow("unknown length") << ready << true << qint64(0) << qint64(12'000) << qint64(13'500);
    }

    void positionFollowsThePublishedState() {
        QFETCH(int, processing);
        QFETCH(bool, playing);
        QFETCH(qint64, lengthSeconds);
        QFETCH(qint64, lowestMs);
        QFETCH(qint64, highestMs);
        PublishingHandler* handler = start();
        handler->updateMediaItem(
            song(QStringLiteral("7"),
                 lengthSeconds ? std::optional(std::chrono::seconds(lengthSeconds)) : std::nullopt));
        handler->setPlaybackState(loadedState(playing, 10s, ProcessingState(processing),
                                              QDateTime::currentDateTimeUtc().addMSecs(-2000)));
        const qlonglong position = busProperty(player, QStringLiteral("Position")).toLongLong();
        QVERIFY2(position >= lowestMs * 1000 && position <= highestMs * 1000,
                 qPrintable(QString::number(position)));
    }

    // Seeked is sent when a published position does not follow from the last one of the same
    // item: a jump either way, whether playing or paused. Ordinary progress, a new item and a
    // song that was still loading are no jumps.
    void seekedOnJumps_data() {
        QTest::addColumn<bool>("firstPlaying");
        QTest::addColumn<int>("firstProcessing");
        QTest::addColumn<qint64>("firstMs");
        QTest::addColumn<QString>("secondItem");
        QTest::addColumn<bool>("secondPlaying");
        QTest::addColumn<qint64>("secondMs");  // published 2 s after the first
        QTest::addColumn<qlonglong>("seeked"); // -1: none
        const int ready = int(ProcessingState::ready);
        const int loading = int(ProcessingState::loading);
        QTest::newRow("playing on") << true << ready << qint64(10'000) << "7" << true << qint64(12'050)
                                    << qlonglong(-1);
        QTest::newRow("paused") << false << ready << qint64(10'000) << "7" << false << qint64(10'000)
                                << qlonglong(-1);
        QTest::newRow("resumed") << false << ready << qint64(10'000) << "7" << true << qint64(10'000)
                                 << qlonglong(-1);
        QTest::newRow("forward while playing")
            << true << ready << qint64(10'000) << "7" << true << qint64(40'000) << qlonglong(40'000'000);
        QTest::newRow("back while playing")
            << true << ready << qint64(10'000) << "7" << true << qint64(5'000) << qlonglong(5'000'000);
        QTest::newRow("a second on while paused")
            << false << ready << qint64(10'000) << "7" << false << qint64(11'000) << qlonglong(11'000'000);
        QTest::newRow("another item")
            << true << ready << qint64(50'000) << "8" << true << qint64(0) << qlonglong(-1);
        QTest::newRow("taken after loading")
            << true << loading << qint64(0) << "7" << true << qint64(100) << qlonglong(-1);
    }

    void seekedOnJumps() {
        QFETCH(bool, firstPlaying);
        QFETCH(int, firstProcessing);
        QFETCH(qint64, firstMs);
        QFETCH(QString, secondItem);
        QFETCH(bool, secondPlaying);
        QFETCH(qint64, secondMs);
        QFETCH(qlonglong, seeked);
        PublishingHandler* handler = start();
        Announcements heard;
        QVERIFY(heard.listen());
        const QDateTime first = QDateTime::currentDateTimeUtc().addMSecs(-2000);
        handler->updateMediaItem(song(QStringLiteral("7")));
        handler->setPlaybackState(loadedState(firstPlaying, std::chrono::milliseconds(firstMs),
                                              ProcessingState(firstProcessing), first));
        if (secondItem != QLatin1String("7"))
            handler->updateMediaItem(song(secondItem));
        handler->setPlaybackState(loadedState(secondPlaying, std::chrono::milliseconds(secondMs),
                                              ProcessingState::ready, first.addMSecs(2000)));
        heard.settle();
        QCOMPARE(heard.seeks, seeked < 0 ? QList<qlonglong>() : QList<qlonglong>{seeked});
    }

    void raiseBringsTheWindowForward() {
        start();
        QCOMPARE(busProperty(root, QStringLiteral("CanRaise")).toBool(), false);
        QCOMPARE(callMethod(root, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
        _session.reset();

        _session.emplace(std::make_unique<PublishingHandler>(), MediaSessionConfig(),
                         std::make_unique<FakeWindow>(&_raises));
        QVERIFY(_session->published());
        QCOMPARE(busProperty(root, QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(callMethod(root, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(_raises, 1);
    }

private:
    PublishingHandler* start(bool bound = true) {
        _session.emplace(std::make_unique<PublishingHandler>());
        auto* handler = static_cast<PublishingHandler*>(_session->handler());
        if (bound)
            handler->setControls(&_controls);
        return handler;
    }

    FakeControls _controls;
    int _raises = 0;
    std::optional<MediaSession> _session;
};

QTEST_GUILESS_MAIN(TestMprisCommands)
#include "tst_mpris_commands.moc"
