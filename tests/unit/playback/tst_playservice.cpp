#include "PlaybackFakes.h"
#include "RegistryTestMain.h"

#include "base/NowPlaying.h"
#include "base/Strings.h"
#include "mediasession/MediaSession.h"
#include "playback/PlayObservers.h"
#include "playback/PlayService.h"
#include "playback/TaveloAudioHandler.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

using namespace std::chrono_literals;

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

QList<SongBo> songs(const QStringList& ids) {
    QList<SongBo> list;
    for (const QString& id : ids)
        list.append(song(id));
    return list;
}

QString address(const QString& id) {
    return QStringLiteral("https://cdn.test/") + id + QStringLiteral(".mp3");
}

SongDetailBo detailOf(const QString& id) {
    SongDetailBo d = SongDetailBo::fromSong(song(id));
    d.path = address(id);
    d.lrc = QStringLiteral("[00:01.00]line of ") + id;
    return d;
}

QStringList idsOf(const QList<SongBo>& list) {
    QStringList out;
    for (const SongBo& s : list)
        out << s.id;
    return out;
}

} // namespace

class TestPlayService : public QObject {
    Q_OBJECT

public:
    // The texts' locale, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) {
        registry.put(StringsLocale::application(), QString(), true);
    }

private:
    FakeEngine* _engine = nullptr;
    std::shared_ptr<FakeSongSource> _songs;
    std::unique_ptr<FakeDownloads> _downloads;
    std::unique_ptr<TaveloAudioHandler> _handler;
    FakePlaySettings _settings;
    FakeQueueStore _store;
    EffectLog _log;
    // What the frame shows of the current song, as the root hands it to the followers.
    std::unique_ptr<NowPlaying> _nowPlaying;
    std::unique_ptr<PlayService> _service;
    std::unique_ptr<PlayObservers> _observers;
    FakeDoors _doors;
    std::chrono::milliseconds _retryInterval = 5ms;

    // Built as the composition root builds it: the followers attached before the start, then
    // the stored queue restored.
    PlayService& make() {
        PlayService::Dependencies deps;
        deps.makeEngine = [this] {
            auto engine = std::make_unique<FakeEngine>();
            engine->log = &_log;
            _engine = engine.get();
            return engine;
        };
        deps.songs = _songs;
        deps.downloads = _downloads.get();
        deps.doors = &_doors;
        deps.playMode = playModeFromText(_settings.mode).value_or(PlayMode::loop);
        deps.volume = _settings.storedVolume;
        deps.defaultPicture = QUrl(QStringLiteral("https://static.test/staticweb/img/mindex-bg.jpg"));
        deps.retryInterval = _retryInterval;
        _service = std::make_unique<PlayService>(deps);
        _observers = std::make_unique<PlayObservers>(
            *_service, PlayObservers::Targets{_settings, _store, _nowPlaying.get(), _handler.get(),
                                              deps.defaultPicture});
        _service->start();
        _service->restore(_store.playingSongs(), _settings.playingSongId());
        return *_service;
    }

    // Puts what the media session and the frame publish into the effect log.
    void recordPublishing() {
        TaveloAudioHandler* handler = _handler.get();
        connect(handler, &mediasession::BaseAudioHandler::queueChanged, handler, [this, handler] {
            QStringList ids;
            for (const mediasession::MediaItem& item : handler->queue())
                ids << item.id;
            _log << QStringLiteral("session queue ") + ids.join(QLatin1Char(','));
        });
        connect(handler, &mediasession::BaseAudioHandler::mediaItemChanged, handler, [this, handler] {
            const mediasession::MediaItem item = *handler->mediaItem();
            _log << QStringLiteral("session item ") + item.id +
                        (item.duration ? QStringLiteral(" %1s").arg(item.duration->count() / 1000000)
                                       : QString());
        });
        connect(handler, &mediasession::BaseAudioHandler::playbackStateChanged, handler, [this, handler] {
            _log << (handler->playbackState().playing ? QStringLiteral("session playing")
                                                      : QStringLiteral("session not playing"));
        });
        connect(_nowPlaying.get(), &NowPlaying::changed, handler,
                [this] { _log << QStringLiteral("frame ") + _nowPlaying->songId(); });
    }

    // Plays `id` from a fresh list and lets the engine say it plays.
    PlayService& playing(const QStringList& queue, const QString& id) {
        PlayService& service = make();
        service.setList(songs(queue), id);
        waitOpened(id);
        _engine->reportsPlaying(true);
        return service;
    }

    bool waitOpened(const QString& id, int count = 1) {
        auto opened = [&] {
            int n = 0;
            for (const auto& entry : std::as_const(_engine->opened))
                n += entry.first == address(id) ? 1 : 0;
            return n >= count;
        };
        return QTest::qWaitFor(opened, 3000);
    }

    // Lets the current song load and play, then completes it.
    void playThrough(PlayService& service, const QString& id) {
        QVERIFY(waitOpened(id));
        QCOMPARE(service.currentSong()->id, id);
        _engine->reportsPlaying(true);
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
    }

    void init() {
        _service.reset();
        _engine = nullptr;
        _songs = std::make_shared<FakeSongSource>();
        for (const char* id : {"1", "2", "3", "4", "5", "6"})
            _songs->details.insert(id, detailOf(id));
        _downloads = std::make_unique<FakeDownloads>();
        _handler = std::make_unique<TaveloAudioHandler>();
        _doors.dialogs.clear();
        _settings = FakePlaySettings();
        _store = FakeQueueStore();
        _settings.log = &_log;
        _store.log = &_log;
        _log.clear();
        _nowPlaying = std::make_unique<NowPlaying>();
        _retryInterval = 5ms;
    }

    void cleanup() {
        _observers.reset();
        _service.reset();
        // Let abandoned requests finish before their fakes go.
        QTest::qWait(20);
    }

    void walksTheQueue_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("loop next wraps") << "loop"
                                         << "2"
                                         << "nn" << QStringList{"3", "1"};
        QTest::newRow("loop previous wraps") << "loop"
                                             << "1"
                                             << "p" << QStringList{"3"};
        QTest::newRow("single next walks the queue") << "single"
                                                     << "2"
                                                     << "nnp" << QStringList{"3", "1", "3"};
        QTest::newRow("loop end of song advances") << "loop"
                                                   << "3"
                                                   << "e" << QStringList{"1"};
        QTest::newRow("single end of song repeats") << "single"
                                                    << "2"
                                                    << "e" << QStringList{"2"};
    }
    void walksTheQueue() {
        QFETCH(QString, mode);
        QFETCH(QString, start);
        QFETCH(QString, steps);
        QFETCH(QStringList, expected);
        _settings.mode = mode;
        PlayService& service = playing({"1", "2", "3"}, start);
        QCOMPARE(playModeText(service.playMode()), mode);
        for (int i = 0; i < steps.size(); ++i) {
            const QChar step = steps.at(i);
            if (step == u'n')
                service.playNext();
            else if (step == u'p')
                service.playPrevious();
            else
                _engine->reportsCompleted(true);
            QCOMPARE(service.currentSong()->id, expected.at(i));
            if (step == u'e' && mode == QLatin1String("single")) {
                // Played again from the start, without loading it anew.
                QCOMPARE(service.playerState(), PlayerState::completed);
                QCOMPARE(_engine->seeks, QList<std::chrono::microseconds>{0us});
                QCOMPARE(_engine->plays, 1);
                QCOMPARE(_engine->opened.size(), 1);
                _engine->reportsCompleted(false);
            } else {
                playThrough(service, expected.at(i));
                if (step == u'e')
                    _engine->reportsCompleted(false);
            }
        }
    }

    void randomWalkVisitsEverySongOnceThenWraps() {
        _settings.mode = QStringLiteral("random");
        const QStringList queue{"1", "2", "3", "4", "5", "6"};
        PlayService& service = playing(queue, QStringLiteral("4"));
        QStringList order = idsOf(service.playOrder());
        QCOMPARE(QStringList(order).size(), 6);
        order.sort();
        QCOMPARE(order, queue);
        QStringList visited{service.currentSong()->id};
        for (int i = 0; i < 6; ++i) {
            service.playNext();
            visited << service.currentSong()->id;
            playThrough(service, visited.last());
        }
        QCOMPARE(visited.last(), QStringLiteral("4"));
        visited.removeLast();
        QCOMPARE(visited, idsOf(service.playOrder()).mid(idsOf(service.playOrder()).indexOf("4")) +
                              idsOf(service.playOrder()).mid(0, idsOf(service.playOrder()).indexOf("4")));
    }

    void oneSongQueue() {
        PlayService& service = playing({"1"}, QStringLiteral("1"));
        service.playNext();
        service.playPrevious();
        QCOMPARE(_engine->opened.size(), 1); // loaded already: nothing to do
        _engine->reportsCompleted(true);
        QVERIFY(waitOpened(QStringLiteral("1"), 2)); // the end starts it again
    }

    void nextAndPreviousWithoutCurrentSongDoNothing() {
        PlayService& service = make();
        service.setPlayingList(std::make_shared<const QList<SongBo>>(songs({"1", "2"})));
        service.playNext();
        service.playPrevious();
        QCOMPARE(service.currentSong()->id, QString());
        QTest::qWait(20);
        QVERIFY(_engine->opened.isEmpty());
    }

    void insertAndDelete_data() {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("insert new after current") << QStringList{"1", "2", "3"} << "2"
                                                  << "insert"
                                                  << "5" << QStringList{"1", "2", "5", "3"};
        QTest::newRow("insert queued moves it") << QStringList{"1", "2", "3", "4"} << "1"
                                                << "insert"
                                                << "4" << QStringList{"1", "4", "2", "3"};
        QTest::newRow("insert without current appends") << QStringList{"1", "2"} << ""
                                                        << "insert"
                                                        << "3" << QStringList{"1", "2", "3"};
        QTest::newRow("delete other") << QStringList{"1", "2", "3"} << "2"
                                      << "delete"
                                      << "3" << QStringList{"1", "2"};
        QTest::newRow("delete current keeps all") << QStringList{"1", "2", "3"} << "2"
                                                  << "delete"
                                                  << "2" << QStringList{"1", "2", "3"};
    }
    void insertAndDelete() {
        QFETCH(QStringList, queue);
        QFETCH(QString, current);
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        PlayService& service = make();
        if (current.isEmpty())
            service.setPlayingList(std::make_shared<const QList<SongBo>>(songs(queue)));
        else
            service.setList(songs(queue), current);
        QSignalSpy changes(&service, &PlayService::playingListChanged);
        if (operation == QLatin1String("insert"))
            service.insert(song(id));
        else
            service.deleteSong(id);
        QCOMPARE(idsOf(*service.playingList()), expected);
        QCOMPARE(changes.count(), expected == queue ? 0 : 1);
        QCOMPARE(service.currentSong()->id, current);
        // What the queue step stored and published follows.
        QCOMPARE(idsOf(_store.stored), expected);
        QCOMPARE(_handler->queue().size(), expected.size());
    }

    void playOfCurrentSongDoesNothingEvenAfterItsEnd() {
        PlayService& service = playing({"1", "2"}, QStringLiteral("1"));
        QSignalSpy current(&service, &PlayService::currentSongChanged);
        service.play(song("1"));
        _engine->reportsPlaying(false);
        service.play(song("1"));
        QCOMPARE(current.count(), 0);
        QCOMPARE(_engine->opened.size(), 1);
    }

    void playOfUnqueuedSongInsertsItAfterCurrent() {
        PlayService& service = playing({"1", "2"}, QStringLiteral("1"));
        service.play(song("5"));
        QCOMPARE(idsOf(*service.playingList()), (QStringList{"1", "5", "2"}));
        QVERIFY(waitOpened(QStringLiteral("5")));
    }

    void modeChangeKeepsTheSongPlaying() {
        PlayService& service = playing({"1", "2", "3", "4", "5", "6"}, QStringLiteral("3"));
        const PlayService::SongList before = service.playingList();
        service.changeMode();
        QCOMPARE(service.playMode(), PlayMode::single);
        service.changeMode();
        QCOMPARE(service.playMode(), PlayMode::random);
        QCOMPARE(_settings.mode, QStringLiteral("random"));
        QVERIFY(service.playingList() != before); // a new list object each time
        QCOMPARE(idsOf(*service.playingList()), idsOf(*before));
        QCOMPARE(service.currentSong()->id, QStringLiteral("3"));
        QTest::qWait(20);
        QCOMPARE(_engine->opened.size(), 1);
        QStringList order = idsOf(service.playOrder());
        order.sort();
        QCOMPARE(order, idsOf(*before));
        service.changeMode();
        QCOMPARE(service.playMode(), PlayMode::loop);
        QCOMPARE(idsOf(service.playOrder()), idsOf(*before));
    }

    void modeChangeWhenStoppedLoadsAndPlays() {
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"), false);
        QVERIFY(waitOpened(QStringLiteral("2")));
        QCOMPARE(_engine->opened.last().second, false);
        // The engine never said anything: still stopped, so the mode change loads it playing.
        service.changeMode();
        QVERIFY(waitOpened(QStringLiteral("2"), 2));
        QCOMPARE(_engine->opened.last().second, true);
    }

    void restore_data() {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<bool>("hasStoredId");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("no stored id: first song") << "" << false << "1";
        QTest::newRow("empty stored id: first song") << "" << true << "1";
        QTest::newRow("stored id") << "3" << true << "3";
        QTest::newRow("unknown stored id: nothing") << "9" << true << "";
    }
    void restore() {
        QFETCH(QString, storedId);
        QFETCH(bool, hasStoredId);
        QFETCH(QString, loaded);
        _store.stored = songs({"1", "2", "3"});
        if (hasStoredId)
            _settings.songId = storedId;
        PlayService& service = make();
        QCOMPARE(idsOf(*service.playingList()), (QStringList{"1", "2", "3"}));
        QCOMPARE(service.currentSong()->id, loaded);
        if (loaded.isEmpty()) {
            QTest::qWait(20);
            QVERIFY(_engine->opened.isEmpty());
            QCOMPARE(service.currentSong()->name, Strings::tr(QStringLiteral("empty_content")));
            return;
        }
        QVERIFY(waitOpened(loaded));
        QCOMPARE(_engine->opened.size(), 1);
        QCOMPARE(_engine->opened.first().second, false); // loaded, paused
        QCOMPARE(service.position(), 0us);
        QCOMPARE(_settings.songId, std::optional<QString>(loaded));
    }

    void restoreOfEmptyStoreKeepsPlaceholder() {
        PlayService& service = make();
        QVERIFY(service.playingList()->isEmpty());
        QCOMPARE(service.currentSong()->id, QString());
        QCOMPARE(service.duration(), std::chrono::microseconds(300s));
        QCOMPARE(service.playerState(), PlayerState::stopped);
    }

    // The song that played ends while the newly chosen one is still loading: that end is the old
    // song's, and must neither skip the new choice nor start the old song again.
    void endOfPreviousSongWhileTheNextLoads_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("loop") << "loop";
        QTest::newRow("single") << "single";
    }
    void endOfPreviousSongWhileTheNextLoads() {
        QFETCH(QString, mode);
        _settings.mode = mode;
        _songs->delays.insert(QStringLiteral("3"), 60ms);
        PlayService& service = playing({"1", "2", "3"}, QStringLiteral("1"));
        service.play(song("3"));
        QCOMPARE(service.currentSong()->id, QStringLiteral("3"));
        _engine->reportsCompleted(true);
        QCOMPARE(service.currentSong()->id, QStringLiteral("3"));
        QVERIFY(_engine->seeks.isEmpty());
        QCOMPARE(_engine->plays, 0);
        QVERIFY(waitOpened(QStringLiteral("3")));
        QTest::qWait(20);
        QCOMPARE(_engine->opened.size(), 2); // 1, then 3: nothing in between or after
        QCOMPARE(service.currentSong()->id, QStringLiteral("3"));
        QCOMPARE(service.loadedSongId(), QStringLiteral("3"));
        // The new song's own end counts again.
        _engine->reportsCompleted(false);
        _engine->reportsPlaying(true);
        _engine->reportsCompleted(true);
        if (mode == QLatin1String("single")) {
            QCOMPARE(_engine->seeks.size(), 1);
            QCOMPARE(service.currentSong()->id, QStringLiteral("3"));
        } else {
            QCOMPARE(service.currentSong()->id, QStringLiteral("1"));
        }
    }

    // A chosen song that cannot be played must not leave the previous one playing under its name.
    void unplayableChoiceStopsThePreviousSong_data() {
        QTest::addColumn<bool>("detailComes");
        QTest::newRow("detail without address") << true;
        QTest::newRow("no detail after every attempt") << false;
    }
    void unplayableChoiceStopsThePreviousSong() {
        QFETCH(bool, detailComes);
        if (detailComes)
            _songs->details[QStringLiteral("2")].path.reset();
        else
            _songs->details.remove(QStringLiteral("2"));
        PlayService& service = playing({"1", "2"}, QStringLiteral("1"));
        QCOMPARE(_engine->stops, 0);
        service.play(song("2"));
        QTRY_COMPARE_WITH_TIMEOUT(_engine->stops, 1, 3000);
        QCOMPARE(service.currentSong()->id, QStringLiteral("2"));
        QCOMPARE(service.playerState(), PlayerState::stopped);
        QVERIFY(service.loadedSongId().isEmpty());
        QCOMPARE(_engine->opened.size(), 1);
        // The stopped song's late reports change nothing, and the button has nothing to resume.
        _engine->reportsCompleted(true);
        QCOMPARE(service.currentSong()->id, QStringLiteral("2"));
        QCoro::waitFor(service.playOrPause());
        QCOMPARE(_engine->plays, 0);
        QCOMPARE(_engine->opened.size(), 1);
        // Choosing it again tries anew.
        _songs->details.insert(QStringLiteral("2"), detailOf(QStringLiteral("2")));
        service.play(song("1"));
        QVERIFY(waitOpened(QStringLiteral("1"), 2));
    }

    void detailRetriedThenPlays() {
        _songs->failuresBefore.insert(QStringLiteral("2"), 3);
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QVERIFY(waitOpened(QStringLiteral("2")));
        QCOMPARE(_songs->detailRequests, (QStringList{"2", "2", "2", "2"}));
        QCOMPARE(service.currentSong()->path, address("2"));
    }

    void retriesAbandonedWhenAnotherSongIsChosen() {
        _songs->failuresBefore.insert(QStringLiteral("1"), 100);
        PlayService& service = make();
        service.setRetryInterval(30ms);
        service.setList(songs({"1", "2"}), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(_songs->detailRequests.size(), 1, 1000);
        service.play(song("2"));
        QVERIFY(waitOpened(QStringLiteral("2")));
        QTest::qWait(100);
        QCOMPARE(_songs->detailRequests.count(QStringLiteral("1")), 1);
        QCOMPARE(_engine->opened.size(), 1);
    }

    void tenAttemptsThenNothing() {
        _songs->details.remove(QStringLiteral("2"));
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(_songs->detailRequests.size(), 10, 3000);
        QTest::qWait(100);
        QCOMPARE(_songs->detailRequests.size(), 10);
        QVERIFY(_engine->opened.isEmpty());
        QCOMPARE(service.currentSong()->id, QStringLiteral("2")); // the provisional detail stays
        QVERIFY(!service.currentSong()->path.has_value());
    }

    // A song whose detail failed waits before it asks again; closing the service ends that wait
    // at once, and the attempt with it: nothing of it (here its hold on the song source) is
    // left behind suspended.
    void closingEndsAPendingRetry() {
        _songs->details.remove(QStringLiteral("2"));
        _retryInterval = std::chrono::hours(1);
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(_songs->detailRequests.count(QStringLiteral("2")), 1, 3000);
        QTest::qWait(20);
        QVERIFY(_songs.use_count() > 2); // the service and its waiting attempt
        _observers.reset();
        _service.reset();
        QCOMPARE(_songs.use_count(), 1);
        QCOMPARE(_songs->detailRequests.count(QStringLiteral("2")), 1);
    }

    void staleDetailNeverOverridesNewerChoice() {
        _songs->delays.insert(QStringLiteral("1"), 80ms);
        _songs->likes.insert(QStringLiteral("1"), true);
        _songs->likes.insert(QStringLiteral("2"), false);
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("1"));
        service.play(song("2"));
        QVERIFY(waitOpened(QStringLiteral("2")));
        QTest::qWait(150);
        QCOMPARE(service.currentSong()->id, QStringLiteral("2"));
        QCOMPARE(_engine->opened.size(), 1);
        QCOMPARE(service.isLike(), false);
    }

    void likedFlagFollowsTheService() {
        _songs->likes.insert(QStringLiteral("2"), true);
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(service.isLike(), 1000);
    }

    void toggleLike_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("expected");
        QTest::newRow("accepted") << true << true;
        QTest::newRow("refused: back to before") << false << false;
    }
    void toggleLike() {
        QFETCH(bool, accepted);
        QFETCH(bool, expected);
        _songs->likeAccepted = accepted;
        PlayService& service = playing({"1"}, QStringLiteral("1"));
        QSignalSpy spy(&service, &PlayService::isLikeChanged);
        QCoro::waitFor(service.toggleLike());
        QCOMPARE(spy.count(), accepted ? 1 : 2); // flipped at once, then back when refused
        QCOMPARE(service.isLike(), expected);
        QCOMPARE(_songs->likeRequests.size(), 1);
        QCOMPARE(_songs->likeRequests.first().second, true);
    }

    void toggleLikeWithoutSongDoesNothing() {
        PlayService& service = make();
        QCoro::waitFor(service.toggleLike());
        QVERIFY(!service.isLike());
        QVERIFY(_songs->likeRequests.isEmpty());
    }

    void membersNoticeAndMissingPath_data() {
        QTest::addColumn<bool>("members");
        QTest::addColumn<bool>("hasPath");
        QTest::newRow("members' song with path plays") << true << true;
        QTest::newRow("members' song without path") << true << false;
        QTest::newRow("song without path") << false << false;
    }
    void membersNoticeAndMissingPath() {
        QFETCH(bool, members);
        QFETCH(bool, hasPath);
        SongDetailBo detail = detailOf(QStringLiteral("2"));
        if (members)
            detail.listingpay = 1;
        if (!hasPath)
            detail.path.reset();
        _songs->details.insert(QStringLiteral("2"), detail);
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(*service.currentSong() == detail, 1000);
        QTest::qWait(20);
        QCOMPARE(_engine->opened.size(), hasPath ? 1 : 0);
        QCOMPARE(_doors.dialogs.size(), members ? 1 : 0);
        if (members) {
            const FakeDoors::Shown& shown = _doors.dialogs.first();
            QCOMPARE(shown.content, Strings::tr(QStringLiteral("vip_user_can_listen_all")));
            QVERIFY(!shown.options.title);
            QVERIFY(!shown.options.onConfirm);
            QVERIFY(bool(shown.options.onCancel));
            QCOMPARE(shown.options.textCancel.value_or(QString()), Strings::tr(QStringLiteral("know")));
        }
    }

    void downloadedCopyNeedsNoRequest() {
        _downloads->downloaded.insert(QStringLiteral("2"), detailOf(QStringLiteral("2")));
        PlayService& service = make();
        service.setList(songs({"1", "2"}), QStringLiteral("2"));
        QVERIFY(waitOpened(QStringLiteral("2")));
        QVERIFY(_songs->detailRequests.isEmpty());
        QCOMPARE(service.currentSong()->path, address("2"));
    }

    void volume_data() {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("engine");
        QTest::newRow("above range") << 1.3 << 1.0 << 100.0;
        QTest::newRow("below range") << -0.2 << 0.0 << 0.0;
        QTest::newRow("within range") << 0.25 << 0.25 << 25.0;
    }
    void volume() {
        QFETCH(double, set);
        QFETCH(double, expected);
        QFETCH(double, engine);
        _settings.storedVolume = 0.5;
        PlayService& service = make();
        QCOMPARE(service.volume(), 0.5);
        QCOMPARE(_engine->volumes, QList<double>{50.0});
        service.setVolume(set);
        QCOMPARE(service.volume(), expected);
        QCOMPARE(_settings.storedVolume, expected);
        QCOMPARE(_engine->volumes.last(), engine);
    }

    void volumeNotANumberIsIgnored() {
        PlayService& service = make();
        service.setVolume(std::nan(""));
        QCOMPARE(service.volume(), 1.0);
        QCOMPARE(_engine->volumes, QList<double>{100.0});
    }

    void seekLimits() {
        PlayService& service = make();
        QCoro::waitFor(service.seek(10s)); // stopped
        service.setList(songs({"1"}), QStringLiteral("1"));
        QVERIFY(waitOpened(QStringLiteral("1")));
        _engine->reportsDuration(120s);
        QCoro::waitFor(service.seek(10s)); // still nothing said by the engine
        _engine->reportsPlaying(true);
        QCoro::waitFor(service.seek(121s));
        QCoro::waitFor(service.seek(-1s));
        QVERIFY(_engine->seeks.isEmpty());
        QCoro::waitFor(service.seek(120s));
        _engine->reportsPlaying(false);
        QCoro::waitFor(service.seek(5500ms));
        QCOMPARE(_engine->seeks, (QList<std::chrono::microseconds>{120s, 5500ms}));
    }

    void playOrPause() {
        PlayService& service = make();
        QCoro::waitFor(service.playOrPause()); // the placeholder has no address
        QVERIFY(_engine->opened.isEmpty());
        service.setList(songs({"1"}), QStringLiteral("1"), false);
        QVERIFY(waitOpened(QStringLiteral("1")));
        QCoro::waitFor(service.playOrPause()); // stopped: load it playing
        QCOMPARE(_engine->opened.size(), 2);
        QCOMPARE(_engine->opened.last(), qMakePair(address("1"), true));
        _engine->reportsPlaying(true);
        QCoro::waitFor(service.playOrPause());
        QCOMPARE(_engine->pauses, 1);
        _engine->reportsPlaying(false);
        QCoro::waitFor(service.playOrPause());
        QCOMPARE(_engine->plays, 1);
    }

    void engineReportsBecomeValues() {
        PlayService& service = playing({"1"}, QStringLiteral("1"));
        _engine->reportsDuration(183s);
        _engine->reportsPosition(61500ms);
        QCOMPARE(service.duration(), std::chrono::microseconds(183s));
        QCOMPARE(service.position(), std::chrono::microseconds(61500ms));
        QCOMPARE(service.durationSeconds(), 183.0);
        QCOMPARE(service.playerState(), PlayerState::playing);
        _engine->reportsPlaying(false);
        QCOMPARE(service.playerState(), PlayerState::paused);
    }

    void mediaSessionAndFrameFollowTheSong() {
        PlayService& service = make();
        QSignalSpy items(_handler.get(), &mediasession::BaseAudioHandler::mediaItemChanged);
        QSignalSpy states(_handler.get(), &mediasession::BaseAudioHandler::playbackStateChanged);
        SongBo noPicture = song("7");
        noPicture.photos.reset();
        _songs->details.insert(QStringLiteral("7"), SongDetailBo::fromSong(noPicture));
        service.setList({song("1"), noPicture}, QStringLiteral("1"));
        QCOMPARE(_handler->queue().size(), 2);
        for (const mediasession::MediaItem& item : _handler->queue())
            QVERIFY(item.artUri.toString().endsWith(QStringLiteral("/staticweb/img/mindex-bg.jpg")));
        QVERIFY(waitOpened(QStringLiteral("1")));
        QCOMPARE(items.count(), 2); // the provisional detail, then the service's
        QCOMPARE(states.count(), 2);
        QVERIFY(_handler->playbackState().playing); // whatever the engine does
        QCOMPARE(_handler->mediaItem()->id, QStringLiteral("1"));
        QCOMPARE(_handler->mediaItem()->artUri, QUrl(QStringLiteral("https://img.test/1.png")));
        QCOMPARE(_handler->playbackState().controls.size(), 5);
        QCOMPARE(_handler->playbackState().compactActionIndices, (QList<int>{0, 1, 3}));
        QCOMPARE(_nowPlaying->songId(), QStringLiteral("1"));
        QCOMPARE(_nowPlaying->name(), QStringLiteral("name-1"));

        _engine->reportsPlaying(false);
        QVERIFY(!_handler->playbackState().playing);
        _engine->reportsPosition(2s);
        _engine->reportsDuration(200s);
        QCOMPARE(_handler->mediaItem()->duration, std::optional<std::chrono::microseconds>(200s));
        QCOMPARE(_handler->playbackState().updatePosition, std::chrono::microseconds(2s));
    }

    // The followers' effects come in one fixed order: the settings, the stored queue, the frame,
    // the media session; and the engine opens a song only after its detail was published.
    void effectsFollowInTheirOrder() {
        _store.stored = songs({"1", "2", "3"});
        _settings.songId = QStringLiteral("2");
        recordPublishing();
        PlayService& service = make();
        QVERIFY(waitOpened(QStringLiteral("2")));
        const QString song2 = QStringLiteral("engine open ") + address("2");
        QCOMPARE(_log, (EffectLog{
                           "engine volume 100",
                           // the restored queue is stored and published like any new one
                           "store queue 1,2,3",
                           "session queue 1,2,3",
                           // the provisional detail from the queue entry
                           "setting song 2",
                           "frame 2",
                           "session item 2",
                           "session playing",
                           // the service's detail (the frame shows the same texts already)
                           "setting song 2",
                           "session item 2",
                           "session playing",
                           song2,
                       }));

        _log.clear();
        _engine->reportsPlaying(false);
        _engine->reportsDuration(200s);
        service.changeMode();
        service.setVolume(1.3);
        service.insert(song("5"));
        QCOMPARE(_log, (EffectLog{
                           "session not playing",
                           "session not playing",
                           "session item 2 200s",
                           "setting mode single",
                           "store queue 1,2,3",
                           "session queue 1,2,3",
                           // out of range: put right first, and only the right value is kept
                           "setting volume 1",
                           "engine volume 100",
                           "store queue 1,2,5,3",
                           "session queue 1,2,5,3",
                       }));
    }

    void playWithSongId() {
        PlayService& service = playing({"1", "2"}, QStringLiteral("1"));
        QCoro::waitFor(service.playWithSongId(QStringLiteral("4")));
        QVERIFY(waitOpened(QStringLiteral("4")));
        QCOMPARE(idsOf(*service.playingList()), (QStringList{"1", "4", "2"}));
        // A queued id plays without asking the service again.
        const int requests = _songs->detailRequests.size();
        QCoro::waitFor(service.playWithSongId(QStringLiteral("2")));
        QVERIFY(waitOpened(QStringLiteral("2")));
        QCOMPARE(_songs->detailRequests.count(QStringLiteral("2")), 1);
        QCOMPARE(_songs->detailRequests.size(), requests + 1);
    }

    // The engine may ready itself lazily: it is told as soon as a song is chosen to play, before
    // the song's address is known, and never by what only loads a song paused (a restored queue,
    // a list opened without playing).
    void engineReadiedWhenSoundIsWanted_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("readied");
        QTest::newRow("restored queue") << "restore" << false;
        QTest::newRow("list opened paused") << "list paused" << false;
        QTest::newRow("list opened playing") << "list playing" << true;
        QTest::newRow("song by id") << "by id" << true;
        QTest::newRow("play on the restored song") << "play restored" << true;
        QTest::newRow("next") << "next" << true;
    }
    void engineReadiedWhenSoundIsWanted() {
        QFETCH(QString, action);
        QFETCH(bool, readied);
        _store.stored = songs({"1", "2"});
        _settings.songId = QStringLiteral("1");
        // Slow answers: whatever readies the engine must do so before they arrive.
        _songs->delay = 40ms;
        PlayService& service = make();
        QVERIFY(waitOpened(QStringLiteral("1")));
        QCOMPARE(_engine->prepares, 0);
        const qsizetype openedBefore = _engine->opened.size();
        QString expected = QStringLiteral("1");
        if (action == QLatin1String("list paused")) {
            service.setList(songs({"3", "4"}), QStringLiteral("3"), false);
            expected = QStringLiteral("3");
        } else if (action == QLatin1String("list playing")) {
            service.setList(songs({"3", "4"}), QStringLiteral("3"), true);
            expected = QStringLiteral("3");
        } else if (action == QLatin1String("by id")) {
            service.playWithSongId(QStringLiteral("5"));
            expected = QStringLiteral("5");
        } else if (action == QLatin1String("play restored")) {
            service.playOrPause();
            expected = QStringLiteral("1");
        } else if (action == QLatin1String("next")) {
            service.playNext();
            expected = QStringLiteral("2");
        }
        if (action != QLatin1String("restore"))
            QVERIFY(waitOpened(expected, action == QLatin1String("play restored") ? 2 : 1));
        QTest::qWait(20);
        QCOMPARE(_engine->prepares > 0, readied);
        if (readied)
            QCOMPARE(_engine->openedWhenFirstPrepared, int(openedBefore));
    }

    // Once start-up has drawn its first page, the engine is readied whether or not a queue was
    // restored: the first song chosen must not wait for it.
    void engineReadiedOnceTheFirstPageIsDrawn_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("restored queue") << QStringList{"1", "2"};
        QTest::newRow("nothing stored") << QStringList{};
    }
    void engineReadiedOnceTheFirstPageIsDrawn() {
        QFETCH(QStringList, stored);
        _store.stored = songs(stored);
        PlayService& service = make();
        QCOMPARE(_engine->prepares, 0);
        service.prepareEngine();
        QCOMPARE(_engine->prepares, 1);
    }

    void closedServiceIgnoresLateAnswers() {
        _songs->delays.insert(QStringLiteral("1"), 50ms);
        PlayService& service = make();
        service.setList(songs({"1"}), QStringLiteral("1"));
        _observers->onClose();
        service.onClose();
        QTest::qWait(100);
        QVERIFY(service.engine() == nullptr);
        _service.reset();
        QTest::qWait(10);
    }

    // The handler is the registered media session's, for as long as the session is registered.
    void audioHandlerIsTheRegisteredSessions() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // the session publishes nowhere
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        QVERIFY(!audioHandler());
        auto* session =
            registry.put(std::make_unique<mediasession::MediaSession>(std::make_unique<TaveloAudioHandler>()),
                         QString(), true);
        QVERIFY(audioHandler());
        QCOMPARE(audioHandler(), session->handler());
        QVERIFY(registry.remove<mediasession::MediaSession>(QString(), true));
        QVERIFY(!audioHandler());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestPlayService)
#include "tst_playservice.moc"
