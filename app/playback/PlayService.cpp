#include "playback/PlayService.h"

#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/ServiceRegistry.h"
#include "playback/PlaybackLog.h"
#include "playback/PlayerEngine.h"
#include "playback/SongSource.h"
#include "playback/StringUtil.h"
#include "store/DownloadService.h"

#include <QJSEngine>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QVariantMap songMap(const SongBo& song) {
    QVariantMap map{{QStringLiteral("id"), song.id},
                    {QStringLiteral("ids"), song.idsText()},
                    {QStringLiteral("name"), song.name},
                    {QStringLiteral("sn"), song.sn},
                    {QStringLiteral("photos"), song.photos.value_or(QString())}};
    if (song.vip)
        map.insert(QStringLiteral("vip"), *song.vip);
    return map;
}

} // namespace

PlayService::PlayService(Dependencies dependencies)
    : _dependencies(std::move(dependencies))
    , _songs(_dependencies.songs)
    , _downloads(_dependencies.downloads)
    , _doors(_dependencies.doors)
    , _retryInterval(_dependencies.retryInterval)
    , _queue(new PlayQueueModel(this))
    , _currentSong(std::make_shared<const SongDetailBo>(placeholder(_dependencies.defaultPicture))) {
    _playMode = _dependencies.playMode;
    _volume = std::isfinite(_dependencies.volume) ? _dependencies.volume : 1.0;
    if (_dependencies.makeEngine)
        _player = _dependencies.makeEngine();
    if (!_player)
        qCWarning(lcPlayback) << "no media engine: nothing will play";
    if (!_songs)
        qCWarning(lcPlayback) << "no song source: only downloaded songs will play";
}

PlayService::~PlayService() {
    if (!_closed)
        onClose();
}

PlayService* PlayService::find() {
    return kit::ServiceRegistry::current().find<PlayService>();
}

PlayService* PlayService::create(QQmlEngine*, QJSEngine*) {
    PlayService* service = find();
    if (service)
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

SongDetailBo PlayService::placeholder(const QUrl& picture) {
    SongDetailBo song;
    song.name = Strings::tr(QStringLiteral("empty_content"));
    song.sn = Strings::tr(QStringLiteral("select_content_to_listen"));
    song.photos = picture.toString();
    song.path = QString();
    return song;
}

// ---- reactive values ------------------------------------------------------------------------

void PlayService::setPlayingList(SongList list) {
    if (!list || list == _queue->songs())
        return;
    _queue->setSongs(std::move(list));
    // The order is the service's own: it is ready before anyone hears of the new queue.
    _rebuildOrder();
    emit playingListChanged();
}

void PlayService::setCurrentSong(Song song) {
    if (!song || song == _currentSong)
        return;
    _currentSong = std::move(song);
    _queue->setCurrentId(_currentSong->id);
    emit currentSongChanged();
}

void PlayService::setPlayMode(PlayMode mode) {
    if (mode == _playMode)
        return;
    _playMode = mode;
    emit playModeChanged();
}

void PlayService::setPlayerState(PlayerState state) {
    if (state == _playerState)
        return;
    _playerState = state;
    emit playerStateChanged();
}

void PlayService::setPosition(microseconds position) {
    if (position == _position)
        return;
    _position = position;
    emit positionChanged();
}

void PlayService::setDuration(microseconds duration) {
    if (duration == _duration)
        return;
    _duration = duration;
    emit durationChanged();
}

void PlayService::setVolume(double volume) {
    // Not a number is no volume at all: keep the one we have.
    if (!std::isfinite(volume)) {
        qCWarning(lcPlayback) << "volume ignored:" << volume;
        return;
    }
    if (volume == _volume)
        return;
    _volume = volume;
    emit volumeChanged();
}

void PlayService::setIsLike(bool like) {
    if (like == _isLike)
        return;
    _isLike = like;
    emit isLikeChanged();
}

// ---- start and close ------------------------------------------------------------------------

void PlayService::start() {
    if (_started || _closed)
        return;
    _started = true;
    _setVolume(_volume);
    _watchers << connect(this, &PlayService::volumeChanged, this, &PlayService::_onVolumeChanged);
    if (PlayerEngine* engine = _player.get()) {
        _subscriptions << connect(engine, &PlayerEngine::durationChanged, this, &PlayService::setDuration)
                       << connect(engine, &PlayerEngine::positionChanged, this, &PlayService::setPosition)
                       << connect(engine, &PlayerEngine::playingChanged, this, &PlayService::_onPlaying)
                       << connect(engine, &PlayerEngine::completedChanged, this, &PlayService::_onCompleted);
    }
}

void PlayService::restore(const QList<SongBo>& stored, const std::optional<QString>& storedSongId) {
    if (stored.isEmpty())
        return;
    QString id = storedSongId.value_or(QString());
    if (id.isEmpty())
        id = stored.first().id;
    setList(stored, id, false);
}

void PlayService::onClose() {
    if (_closed)
        return;
    _closed = true;
    // A song's retry pause ends now: its coroutine sees the service closed and ends.
    _waits.close();
    for (const QMetaObject::Connection& connection : std::as_const(_subscriptions))
        disconnect(connection);
    for (const QMetaObject::Connection& connection : std::as_const(_watchers))
        disconnect(connection);
    _subscriptions.clear();
    _watchers.clear();
    _player.reset();
}

// ---- watchers -------------------------------------------------------------------------------

void PlayService::_rebuildOrder() {
    _playOrder = *_queue->songs();
    if (_playMode == PlayMode::random) {
        std::random_device seed;
        std::mt19937 random{seed()};
        std::shuffle(_playOrder.begin(), _playOrder.end(), random);
    }
}

void PlayService::_onVolumeChanged() {
    if (_volume < 0.0) {
        setVolume(0.0);
        return;
    }
    if (_volume > 1.0) {
        setVolume(1.0);
        return;
    }
    _setVolume(_volume);
}

void PlayService::_setVolume(double volume) {
    if (_player)
        _player->setVolume(std::clamp(volume, 0.0, 1.0) * 100.0);
}

void PlayService::_onPlaying(bool playing) {
    setPlayerState(playing ? PlayerState::playing : PlayerState::paused);
}

void PlayService::_onCompleted(bool completed) {
    if (!completed)
        return;
    setPlayerState(PlayerState::completed);
    // The engine still holds the song that played while a newly chosen one loads: its end is
    // no reason to move past the new choice, nor to start the old song again.
    if (_loadedSongId.isEmpty() || _loadedSongId != _currentSong->id)
        return;
    if (_playMode == PlayMode::single) {
        if (_player) {
            _player->seek(microseconds(0));
            _player->play();
        }
    } else {
        playNext();
    }
}

// ---- operations -----------------------------------------------------------------------------

void PlayService::setList(QList<SongBo> list, const QString& id, bool autoPlay) {
    setPlayingList(std::make_shared<const QList<SongBo>>(std::move(list)));
    // The order was rebuilt before anyone heard of the new queue.
    const qsizetype index = PlayQueueModel::indexOf(_playOrder, id);
    if (index >= 0)
        _playSong(_playOrder.at(index), autoPlay);
}

void PlayService::play(const SongBo& song) {
    if (song.id == _currentSong->id)
        return;
    if (const SongBo* queued = _queue->find(song.id)) {
        _playSong(*queued, true);
        return;
    }
    insert(song);
    _playSong(song, true);
}

void PlayService::playQueued(const QString& id) {
    if (const SongBo* queued = _queue->find(id))
        play(*queued);
}

QCoro::Task<> PlayService::playWithSongId(QString id) {
    if (const SongBo* queued = _queue->find(id)) {
        play(*queued);
        co_return;
    }
    if (!_songs)
        co_return;
    _prepareEngine();
    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const std::optional<SongDetailBo> detail = co_await songs->detail(id);
    if (!self || self->_closed || !detail)
        co_return;
    play(*detail);
}

void PlayService::insert(const SongBo& song) {
    QList<SongBo> queue = *_queue->songs();
    queue.removeIf([&](const SongBo& queued) { return queued.id == song.id; });
    const qsizetype current = PlayQueueModel::indexOf(queue, _currentSong->id);
    if (current < 0)
        queue.append(song);
    else
        queue.insert(current + 1, song);
    setPlayingList(std::make_shared<const QList<SongBo>>(std::move(queue)));
}

void PlayService::deleteSong(const QString& id) {
    if (id == _currentSong->id)
        return;
    QList<SongBo> queue = *_queue->songs();
    queue.removeIf([&](const SongBo& queued) { return queued.id == id; });
    setPlayingList(std::make_shared<const QList<SongBo>>(std::move(queue)));
}

void PlayService::playNext() {
    const qsizetype index = PlayQueueModel::indexOf(_playOrder, _currentSong->id);
    if (index < 0)
        return;
    _playSong(_playOrder.at(index == _playOrder.size() - 1 ? 0 : index + 1));
}

void PlayService::playPrevious() {
    const qsizetype index = PlayQueueModel::indexOf(_playOrder, _currentSong->id);
    if (index < 0)
        return;
    _playSong(_playOrder.at(index == 0 ? _playOrder.size() - 1 : index - 1));
}

QCoro::Task<> PlayService::playOrPause() {
    if (!_player)
        co_return;
    if (_playerState == PlayerState::playing) {
        _player->pause();
        co_return;
    }
    if (_playerState == PlayerState::paused) {
        _player->play();
        co_return;
    }
    const Song song = _currentSong;
    // The placeholder has an empty address: there is nothing to hand to the engine.
    if (!song->path || song->path->isEmpty())
        co_return;
    _prepareEngine();
    QPointer<PlayService> self(this);
    const QString address = co_await StringUtil::source(*song->path, song->idsText());
    if (!self || !self->_player || self->_currentSong != song)
        co_return;
    _open(*song, address, true);
}

void PlayService::playOrPauseNow() {
    playOrPause();
}

void PlayService::changeMode() {
    setPlayMode(nextPlayMode(_playMode));
    setList(*_queue->songs(), _currentSong->id, true);
}

QCoro::Task<> PlayService::seek(microseconds position) {
    if (!_player || (_playerState != PlayerState::playing && _playerState != PlayerState::paused))
        co_return;
    if (position > _duration || position < microseconds(0))
        co_return;
    co_await _player->seek(position);
}

QCoro::Task<> PlayService::toggleLike() {
    const QString id = _currentSong->id;
    if (id.isEmpty() || !_songs)
        co_return;
    const bool wanted = !_isLike;
    setIsLike(wanted);
    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const bool done = co_await songs->setLike(id, wanted);
    if (!self || self->_currentSong->id != id)
        co_return;
    setIsLike(done ? wanted : !wanted);
}

void PlayService::toggleLikeNow() {
    toggleLike();
}

QCoro::Task<> PlayService::_fetchLike(QString songId) {
    if (!_songs)
        co_return;
    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const std::optional<bool> like = co_await songs->isLike(songId);
    if (!self || !like || self->_currentSong->id != songId)
        co_return;
    setIsLike(*like);
}

void PlayService::_showMembersNotice() {
    if (!_doors)
        return;
    UiDoors* doors = _doors;
    MongolDialogOptions options;
    options.textCancel = Strings::tr(QStringLiteral("know"));
    options.onCancel = [doors] { doors->closeDialog({}); };
    options.barrierDismissible = true;
    // Not awaited: the song goes on loading behind the notice.
    doors->dialog(Strings::tr(QStringLiteral("vip_user_can_listen_all")), options);
}

void PlayService::_open(const SongDetailBo& song, const QString& address, bool play) {
    _loadedSongId = song.id;
    _player->open(address, play);
}

void PlayService::prepareEngine() {
    if (!_closed)
        _prepareEngine();
}

void PlayService::_prepareEngine() {
    if (_player)
        _player->prepare();
}

void PlayService::_stopEngine() {
    // Nothing loaded, nothing that could go on playing under the chosen song's name.
    if (!_player || _loadedSongId.isEmpty())
        return;
    _loadedSongId.clear();
    _player->stop();
    setPlayerState(PlayerState::stopped);
}

QCoro::Task<> PlayService::_playSong(SongBo song, bool autoPlay) {
    if (song.id == _currentSong->id &&
        (_playerState == PlayerState::playing || _playerState == PlayerState::paused))
        co_return;
    setCurrentSong(std::make_shared<const SongDetailBo>(SongDetailBo::fromSong(song)));
    if (autoPlay)
        _prepareEngine();

    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const std::chrono::milliseconds interval = _retryInterval;
    auto stillCurrent = [&] { return self && !self->_closed && self->_currentSong->id == song.id; };

    for (int attempt = 0; attempt < maxDetailAttempts; ++attempt) {
        if (!stillCurrent())
            co_return;
        std::optional<SongDetailBo> detail;
        if (DownloadService* downloads = _downloads)
            detail = co_await downloads->downloadDetail(song.id);
        if (!detail && songs && stillCurrent())
            detail = co_await songs->detail(song.id);
        if (!stillCurrent())
            co_return;
        if (!detail) {
            if (co_await _waits.sleep(interval) == kit::Waits::Outcome::closed)
                co_return;
            continue;
        }

        if (detail->listingpay == 1)
            _showMembersNotice();
        _fetchLike(song.id);
        const Song current = std::make_shared<const SongDetailBo>(*detail);
        setCurrentSong(current);
        if (!detail->path) {
            _stopEngine();
            co_return;
        }
        const QString address = co_await StringUtil::source(*detail->path, detail->idsText());
        if (!self || self->_closed || self->_currentSong != current || !_player)
            co_return;
        _open(*current, address, autoPlay);
        co_return;
    }
    if (!stillCurrent())
        co_return;
    qCInfo(lcPlayback).noquote() << "no playable detail for song" << song.id << "after" << maxDetailAttempts
                                 << "attempts";
    _stopEngine();
}

QVariantList PlayService::playingListForQml() const {
    const SongList list = _queue->songs();
    QVariantList out;
    out.reserve(list->size());
    for (const SongBo& song : *list)
        out.append(songMap(song));
    return out;
}

QVariantMap PlayService::currentSongForQml() const {
    QVariantMap map = songMap(*_currentSong);
    map.insert(QStringLiteral("path"), _currentSong->path.value_or(QString()));
    map.insert(QStringLiteral("lrc"), _currentSong->lrc.value_or(QString()));
    if (_currentSong->listingpay)
        map.insert(QStringLiteral("listingpay"), *_currentSong->listingpay);
    return map;
}
