#include "playback/PlayService.h"

#include "account/SharedUtil.h"
#include "api/bo/JumpBo.h"
#include "kit/ServiceRegistry.h"
#include "mediasession/BaseAudioHandler.h"
#include "playback/ApiSongSource.h"
#include "playback/MpvPlayer.h"
#include "playback/PlaybackLog.h"
#include "playback/StringUtil.h"
#include "playback/TaveloAudioHandler.h"
#include "shell/HostConfig.h"
#include "shell/NowPlaying.h"
#include "shell/Strings.h"
#include "shell/UiDoors.h"
#include "store/DownloadService.h"
#include "store/RealmDB.h"

#ifdef TAVELO_HAS_MENK_UNICODE
#include "mongol/MenkUnicode.h"
#endif

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

#include <qcorotimer.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QString toSystemText(const QString& menk) {
#ifdef TAVELO_HAS_MENK_UNICODE
    return MenkUnicode::toUnicode(menk);
#else
    return menk;
#endif
}

QUrl defaultPicture() {
    return HostConfig::staticUrl(QStringLiteral("/staticweb/img/mindex-bg.jpg"));
}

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

PlayService::PlayService()
    : PlayService(Dependencies()) {}

PlayService::PlayService(Dependencies dependencies)
    : _dependencies(std::move(dependencies))
    , _retryInterval(_dependencies.retryInterval)
    , _playingList(std::make_shared<const QList<SongBo>>())
    , _currentSong(std::make_shared<const SongDetailBo>(placeholder())) {
    _playMode = playModeFromText(SharedUtil::getString(SharedKey::playMode, QStringLiteral("loop")))
                    .value_or(PlayMode::loop);
    _volume = SharedUtil::getDouble();
    if (!std::isfinite(_volume))
        _volume = 1.0;
    _player = _dependencies.makeEngine ? _dependencies.makeEngine() : std::make_unique<MpvPlayer>();
    _songs = _dependencies.songs ? _dependencies.songs : std::make_shared<ApiSongSource>();
    _downloads = _dependencies.downloads ? _dependencies.downloads
                                         : kit::ServiceRegistry::instance().find<DownloadService>();
    _mediaSession = _dependencies.mediaSession ? _dependencies.mediaSession : audioHandler;
    // Home-page links that name a song play it here.
    QPointer<PlayService> self(this);
    JumpBo::setPlayWithSongIdHandler([self](const QString& songId) {
        if (self)
            self->playWithSongId(songId);
    });
}

PlayService::~PlayService() {
    if (!_closed)
        onClose();
}

PlayService* PlayService::find() {
    return kit::ServiceRegistry::instance().find<PlayService>();
}

PlayService* PlayService::create(QQmlEngine*, QJSEngine*) {
    PlayService* service = find();
    if (service)
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

SongDetailBo PlayService::placeholder() {
    SongDetailBo song;
    song.name = Strings::tr(QStringLiteral("empty_content"));
    song.sn = Strings::tr(QStringLiteral("select_content_to_listen"));
    song.photos = defaultPicture().toString();
    song.path = QString();
    return song;
}

// ---- reactive values ------------------------------------------------------------------------

void PlayService::setPlayingList(SongList list) {
    if (!list || list == _playingList)
        return;
    _playingList = std::move(list);
    emit playingListChanged();
}

void PlayService::setCurrentSong(Song song) {
    if (!song || song == _currentSong)
        return;
    _currentSong = std::move(song);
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
    if (_started)
        return;
    _started = true;
    _watchers << connect(this, &PlayService::playingListChanged, this, &PlayService::_onQueueChanged)
              << connect(this, &PlayService::currentSongChanged, this, &PlayService::_onCurrentSongChanged)
              << connect(this, &PlayService::playerStateChanged, this, &PlayService::_onPlayerStateChanged)
              << connect(this, &PlayService::durationChanged, this, &PlayService::_onDurationChanged);
    _initPlayer();
    _restore();
}

void PlayService::_initPlayer() {
    _setVolume(_volume);
    _watchers << connect(this, &PlayService::volumeChanged, this, &PlayService::_onVolumeChanged);
    PlayerEngine* engine = _player.get();
    _subscriptions << connect(engine, &PlayerEngine::durationChanged, this, &PlayService::setDuration)
                   << connect(engine, &PlayerEngine::positionChanged, this, &PlayService::setPosition)
                   << connect(engine, &PlayerEngine::playingChanged, this, &PlayService::_onPlaying)
                   << connect(engine, &PlayerEngine::completedChanged, this, &PlayService::_onCompleted);
}

void PlayService::_restore() {
    const QList<SongBo> songs = RealmDB::defaultDB().getPlayingSongs();
    if (songs.isEmpty())
        return;
    QString id = SharedUtil::getStringNullable(SharedKey::playingSongId).value_or(QString());
    if (id.isEmpty())
        id = songs.first().id;
    setList(songs, id, false);
}

void PlayService::onClose() {
    if (_closed)
        return;
    _closed = true;
    for (const QMetaObject::Connection& connection : std::as_const(_subscriptions))
        disconnect(connection);
    for (const QMetaObject::Connection& connection : std::as_const(_watchers))
        disconnect(connection);
    _subscriptions.clear();
    _watchers.clear();
    _player.reset();
    JumpBo::setPlayWithSongIdHandler(nullptr);
}

// ---- watchers -------------------------------------------------------------------------------

void PlayService::_onQueueChanged() {
    _playOrder = *_playingList;
    if (_playMode == PlayMode::random) {
        static std::mt19937 random{std::random_device{}()};
        std::shuffle(_playOrder.begin(), _playOrder.end(), random);
    }
    RealmDB::defaultDB().replacePlayingSong(*_playingList);
    if (_mediaSession) {
        QList<mediasession::MediaItem> items;
        items.reserve(_playingList->size());
        for (const SongBo& song : *_playingList)
            items.append(_mediaItem(song, false));
        _mediaSession->updateQueue(items);
    }
}

void PlayService::_onCurrentSongChanged() {
    const SongDetailBo& song = *_currentSong;
    SharedUtil::put(SharedKey::playingSongId, song.id);
    if (song.id.isEmpty())
        NowPlaying::instance()->clear();
    else
        NowPlaying::instance()->set(song.id, song.name, song.sn, song.photos.value_or(QString()));
    if (!_mediaSession)
        return;
    _mediaSession->updateMediaItem(_mediaItem(song, true));
    // Says "playing" whatever the engine does: the next state change puts it right.
    _publishPlaybackState(true);
}

void PlayService::_onPlayerStateChanged() {
    if (_mediaSession)
        _publishPlaybackState(_playerState == PlayerState::playing);
}

void PlayService::_onDurationChanged() {
    if (!_mediaSession)
        return;
    _publishPlaybackState(_mediaSession->playbackState().playing);
    if (std::optional<mediasession::MediaItem> item = _mediaSession->mediaItem()) {
        item->duration = _duration;
        _mediaSession->updateMediaItem(*item);
    }
}

void PlayService::_publishPlaybackState(bool playing) {
    using mediasession::MediaAction;
    mediasession::PlaybackState state;
    state.controls = {{MediaAction::skipToPrevious, QStringLiteral("Previous")},
                      {MediaAction::pause, QStringLiteral("Pause")},
                      {MediaAction::stop, QStringLiteral("Stop")},
                      {MediaAction::play, QStringLiteral("Play")},
                      {MediaAction::skipToNext, QStringLiteral("Next")}};
    state.systemActions = {MediaAction::seek, MediaAction::seekForward, MediaAction::seekBackward};
    state.compactActionIndices = {0, 1, 3};
    state.processingState = mediasession::ProcessingState::ready;
    state.playing = playing;
    state.updatePosition = _position;
    _mediaSession->setPlaybackState(state);
}

mediasession::MediaItem PlayService::_mediaItem(const SongBo& song, bool withPicture) const {
    mediasession::MediaItem item;
    item.id = song.id;
    item.title = toSystemText(song.name);
    item.artist = toSystemText(song.sn);
    item.artUri = withPicture && song.photos ? QUrl(*song.photos) : defaultPicture();
    item.playable = true;
    return item;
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
    SharedUtil::put(SharedKey::volume, _volume);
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
    // The queue step has already rebuilt the order (the watcher runs synchronously).
    const int index = _indexInOrder(id);
    if (index >= 0)
        _playSong(_playOrder.at(index), autoPlay);
}

void PlayService::play(const SongBo& song) {
    if (song.id == _currentSong->id)
        return;
    const auto it = std::find_if(_playingList->begin(), _playingList->end(),
                                 [&](const SongBo& queued) { return queued.id == song.id; });
    if (it != _playingList->end()) {
        _playSong(*it, true);
        return;
    }
    insert(song);
    _playSong(song, true);
}

void PlayService::playQueued(const QString& id) {
    const auto it = std::find_if(_playingList->begin(), _playingList->end(),
                                 [&](const SongBo& queued) { return queued.id == id; });
    if (it != _playingList->end())
        play(*it);
}

QCoro::Task<> PlayService::playWithSongId(QString id) {
    const auto it = std::find_if(_playingList->begin(), _playingList->end(),
                                 [&](const SongBo& queued) { return queued.id == id; });
    if (it != _playingList->end()) {
        play(*it);
        co_return;
    }
    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const std::optional<SongDetailBo> detail = co_await songs->detail(id);
    if (!self || self->_closed || !detail)
        co_return;
    play(*detail);
}

void PlayService::insert(const SongBo& song) {
    QList<SongBo> queue = *_playingList;
    queue.removeIf([&](const SongBo& queued) { return queued.id == song.id; });
    const QString currentId = _currentSong->id;
    const auto current = std::find_if(queue.begin(), queue.end(),
                                      [&](const SongBo& queued) { return queued.id == currentId; });
    if (current == queue.end())
        queue.append(song);
    else
        queue.insert(std::next(current), song);
    setPlayingList(std::make_shared<const QList<SongBo>>(std::move(queue)));
}

void PlayService::deleteSong(const QString& id) {
    if (id == _currentSong->id)
        return;
    QList<SongBo> queue = *_playingList;
    queue.removeIf([&](const SongBo& queued) { return queued.id == id; });
    setPlayingList(std::make_shared<const QList<SongBo>>(std::move(queue)));
}

int PlayService::_indexInOrder(const QString& id) const {
    for (int i = 0; i < _playOrder.size(); ++i) {
        if (_playOrder.at(i).id == id)
            return i;
    }
    return -1;
}

void PlayService::playNext() {
    const int index = _indexInOrder(_currentSong->id);
    if (index < 0)
        return;
    _playSong(_playOrder.at(index == _playOrder.size() - 1 ? 0 : index + 1));
}

void PlayService::playPrevious() {
    const int index = _indexInOrder(_currentSong->id);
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
    QPointer<PlayService> self(this);
    const QString address = co_await StringUtil::source(*song->path, song->idsText());
    if (!self || !self->_player || self->_currentSong != song)
        co_return;
    _player->open(address, true);
}

void PlayService::playOrPauseNow() {
    playOrPause();
}

void PlayService::changeMode() {
    setPlayMode(nextPlayMode(_playMode));
    SharedUtil::put(SharedKey::playMode, playModeText(_playMode));
    setList(*_playingList, _currentSong->id, true);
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
    if (id.isEmpty())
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
    QPointer<PlayService> self(this);
    std::shared_ptr<SongSource> songs = _songs;
    const std::optional<bool> like = co_await songs->isLike(songId);
    if (!self || !like || self->_currentSong->id != songId)
        co_return;
    setIsLike(*like);
}

QCoro::Task<> PlayService::_playSong(SongBo song, bool autoPlay) {
    if (song.id == _currentSong->id &&
        (_playerState == PlayerState::playing || _playerState == PlayerState::paused))
        co_return;
    setCurrentSong(std::make_shared<const SongDetailBo>(SongDetailBo::fromSong(song)));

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
        if (!detail && stillCurrent())
            detail = co_await songs->detail(song.id);
        if (!stillCurrent())
            co_return;
        if (!detail) {
            co_await QCoro::sleepFor(interval);
            continue;
        }

        if (detail->listingpay == 1) {
            MongolDialogOptions options;
            options.textCancel = Strings::tr(QStringLiteral("know"));
            options.onCancel = [] { GetUtil::back(); };
            options.barrierDismissible = true;
            // Not awaited: the song goes on loading behind the notice.
            GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("vip_user_can_listen_all")), options);
        }
        _fetchLike(song.id);
        const Song current = std::make_shared<const SongDetailBo>(*detail);
        setCurrentSong(current);
        if (!detail->path)
            co_return;
        const QString address = co_await StringUtil::source(*detail->path, detail->idsText());
        if (!self || self->_closed || self->_currentSong != current || !_player)
            co_return;
        _player->open(address, autoPlay);
        co_return;
    }
    if (self)
        qCInfo(lcPlayback).noquote() << "no playable detail for song" << song.id << "after"
                                     << maxDetailAttempts << "attempts";
}

QVariantList PlayService::playingListForQml() const {
    QVariantList list;
    list.reserve(_playingList->size());
    for (const SongBo& song : *_playingList)
        list.append(songMap(song));
    return list;
}

QVariantMap PlayService::currentSongForQml() const {
    QVariantMap map = songMap(*_currentSong);
    map.insert(QStringLiteral("path"), _currentSong->path.value_or(QString()));
    map.insert(QStringLiteral("lrc"), _currentSong->lrc.value_or(QString()));
    if (_currentSong->listingpay)
        map.insert(QStringLiteral("listingpay"), *_currentSong->listingpay);
    return map;
}
