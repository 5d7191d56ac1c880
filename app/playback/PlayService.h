#pragma once

#include "api/bo/SongBo.h"
#include "api/bo/SongDetailBo.h"
#include "kit/Closable.h"
#include "kit/Waits.h"
#include "playback/PlayMode.h"
#include "playback/PlayQueueModel.h"
#include "playback/PlayerState.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DownloadService;
class PlayerEngine;
class SongSource;
class UiDoors;
class QQmlEngine;
class QJSEngine;

// The play queue and the media engine. It owns the queue and the order it is walked in, the
// mode, the current song, what the engine is doing, position, duration, volume and the liked
// flag; screens call its operations and watch these values, never the engine.
//
// Lists and songs are shared, immutable objects: a new object always counts as a change, even
// with equal content (a mode change re-runs the queue step with a copy of the queue).
//
// It knows nothing of who follows it: the media session, the frame's now-playing line, the
// stored queue and the settings are adaptors that the composition root hands this service and
// that watch its signals (see PlayObservers).
class PlayService : public QObject, public kit::Closable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList playingList READ playingListForQml NOTIFY playingListChanged)
    // The queue as a list model, for the queue panel.
    Q_PROPERTY(PlayQueueModel* queue READ queue CONSTANT)
    Q_PROPERTY(QVariantMap currentSong READ currentSongForQml NOTIFY currentSongChanged)
    Q_PROPERTY(PlayModes::PlayMode playMode READ playMode NOTIFY playModeChanged)
    Q_PROPERTY(PlayerStates::PlayerState playerState READ playerState NOTIFY playerStateChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playerStateChanged)
    // Seconds, for the views.
    Q_PROPERTY(double position READ positionSeconds NOTIFY positionChanged)
    Q_PROPERTY(double duration READ durationSeconds NOTIFY durationChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isLike READ isLike NOTIFY isLikeChanged)

public:
    using SongList = std::shared_ptr<const QList<SongBo>>;
    using Song = std::shared_ptr<const SongDetailBo>;
    using microseconds = std::chrono::microseconds;

    // What the service works with, all handed in by the composition root.
    struct Dependencies {
        std::function<std::unique_ptr<PlayerEngine>()> makeEngine; // libmpv
        std::shared_ptr<SongSource> songs;                         // the service API
        DownloadService* downloads = nullptr;                      // none: nothing is downloaded
        UiDoors* doors = nullptr;                                  // the members' notice
        PlayMode playMode = PlayMode::loop;                        // as stored
        double volume = 1.0;                                       // as stored
        QUrl defaultPicture;                                       // the placeholder song's
        std::chrono::milliseconds retryInterval{1000};             // between detail attempts
    };

    static constexpr int maxDetailAttempts = 10;

    explicit PlayService(Dependencies dependencies);
    ~PlayService() override;

    // The registered service (made on first lookup); for QML, the same object.
    static PlayService* find();
    static PlayService* create(QQmlEngine*, QJSEngine*);

    // The initialisation hook: the engine and the volume. Observers are attached before it.
    void start();
    // Takes the queue and current song id kept from the last run: loads that song (the first
    // one when no id was kept) paused at its start; an id that names no song loads nothing.
    void restore(const QList<SongBo>& stored, const std::optional<QString>& storedSongId);
    // Readies the engine once the first page is drawn, so that the first song chosen does not
    // wait for it; a song restored from the last run is not decoded until it is played.
    void prepareEngine();
    // Ends the watchers and engine subscriptions and disposes of the engine.
    void onClose() override;

    // The empty song shown while nothing is chosen.
    static SongDetailBo placeholder(const QUrl& picture);

    SongList playingList() const { return _queue->songs(); }
    PlayQueueModel* queue() const { return _queue; }
    Song currentSong() const { return _currentSong; }
    PlayMode playMode() const { return _playMode; }
    PlayerState playerState() const { return _playerState; }
    bool isPlaying() const { return _playerState == PlayerState::playing; }
    microseconds position() const { return _position; }
    microseconds duration() const { return _duration; }
    double volume() const { return _volume; }
    bool isLike() const { return _isLike; }
    const QList<SongBo>& playOrder() const { return _playOrder; }

    void setPlayingList(SongList list);
    void setCurrentSong(Song song);
    void setPlayMode(PlayMode mode);
    void setPlayerState(PlayerState state);
    void setPosition(microseconds position);
    void setDuration(microseconds duration);
    // The volume slider writes here; out-of-range values are clamped, the rest stored and applied.
    void setVolume(double volume);
    void setIsLike(bool like);

    // Replaces the queue and plays the song `id` of it.
    void setList(QList<SongBo> list, const QString& id, bool autoPlay = true);
    // Plays a song, adding it after the current one when the queue lacks it.
    void play(const SongBo& song);
    // Plays the queued song `id`, or asks the service for it.
    QCoro::Task<> playWithSongId(QString id);
    // Puts the song right after the current one (moving it when it is queued already).
    void insert(const SongBo& song);
    // Removes every song `id` from the queue, unless it is the current one.
    void deleteSong(const QString& id);
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPrevious();
    QCoro::Task<> playOrPause();
    Q_INVOKABLE void changeMode();
    // Jumps within the loaded song; ignored unless playing or paused and within its length.
    QCoro::Task<> seek(microseconds position);
    QCoro::Task<> toggleLike();

    // For the views.
    Q_INVOKABLE void playOrPauseNow();
    Q_INVOKABLE void toggleLikeNow();
    Q_INVOKABLE void playQueued(const QString& id);
    Q_INVOKABLE void remove(const QString& id) { deleteSong(id); }
    QVariantList playingListForQml() const;
    QVariantMap currentSongForQml() const;
    double positionSeconds() const { return double(_position.count()) / 1e6; }
    double durationSeconds() const { return double(_duration.count()) / 1e6; }

    // Tests shorten the pause between detail attempts.
    void setRetryInterval(std::chrono::milliseconds interval) { _retryInterval = interval; }
    PlayerEngine* engine() const { return _player.get(); }
    // The id of the song the engine holds (empty when it holds none).
    QString loadedSongId() const { return _loadedSongId; }

signals:
    void playingListChanged();
    void currentSongChanged();
    void playModeChanged();
    void playerStateChanged();
    void positionChanged();
    void durationChanged();
    void volumeChanged();
    void isLikeChanged();

private:
    QCoro::Task<> _playSong(SongBo song, bool autoPlay = true);
    QCoro::Task<> _fetchLike(QString songId);
    void _showMembersNotice();
    void _open(const SongDetailBo& song, const QString& address, bool play);
    // A song is about to play: the engine gets ready while its address is fetched.
    void _prepareEngine();
    void _stopEngine();
    void _setVolume(double volume);
    void _rebuildOrder();
    void _onVolumeChanged();
    void _onPlaying(bool playing);
    void _onCompleted(bool completed);

    Dependencies _dependencies;
    std::unique_ptr<PlayerEngine> _player;
    std::shared_ptr<SongSource> _songs;
    DownloadService* _downloads = nullptr;
    UiDoors* _doors = nullptr;
    std::chrono::milliseconds _retryInterval;

    PlayQueueModel* _queue; // a child
    Song _currentSong;
    QString _loadedSongId;
    PlayMode _playMode = PlayMode::loop;
    PlayerState _playerState = PlayerState::stopped;
    microseconds _position{0};
    microseconds _duration{std::chrono::seconds(300)};
    double _volume = 1.0;
    bool _isLike = false;
    QList<SongBo> _playOrder;

    QList<QMetaObject::Connection> _subscriptions; // engine events
    QList<QMetaObject::Connection> _watchers;      // our own values
    bool _started = false;
    bool _closed = false;
    kit::Waits _waits;
};
