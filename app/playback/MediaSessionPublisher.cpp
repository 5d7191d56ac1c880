#include "playback/MediaSessionPublisher.h"

#include "mediasession/BaseAudioHandler.h"
#include "playback/PlayService.h"

#include "mongol/MenkUnicode.h"

namespace {

// The desktop shows titles with ordinary fonts, which know Unicode Mongolian, not Menk codes.
QString toSystemText(const QString& menk) {
    return MenkUnicode::toUnicode(menk);
}

} // namespace

MediaSessionPublisher::MediaSessionPublisher(PlayService& service, mediasession::BaseAudioHandler& handler,
                                             QUrl defaultPicture, QObject* parent)
    : QObject(parent)
    , _service(service)
    , _handler(handler)
    , _defaultPicture(std::move(defaultPicture)) {
    connect(&_service, &PlayService::playingListChanged, this, &MediaSessionPublisher::_onQueueChanged);
    connect(&_service, &PlayService::currentSongChanged, this, &MediaSessionPublisher::_onCurrentSongChanged);
    connect(&_service, &PlayService::playerStateChanged, this, &MediaSessionPublisher::_onPlayerStateChanged);
    connect(&_service, &PlayService::durationChanged, this, &MediaSessionPublisher::_onDurationChanged);
}

void MediaSessionPublisher::_onQueueChanged() {
    const PlayService::SongList queue = _service.playingList();
    QList<mediasession::MediaItem> items;
    items.reserve(queue->size());
    for (const SongBo& song : *queue)
        items.append(_mediaItem(song, false));
    _handler.updateQueue(items);
}

void MediaSessionPublisher::_onCurrentSongChanged() {
    _handler.updateMediaItem(_mediaItem(*_service.currentSong(), true));
    // Says "playing" whatever the engine does: the next state change puts it right.
    _publishPlaybackState(true);
}

void MediaSessionPublisher::_onPlayerStateChanged() {
    _publishPlaybackState(_service.playerState() == PlayerState::playing);
}

void MediaSessionPublisher::_onDurationChanged() {
    _publishPlaybackState(_handler.playbackState().playing);
    if (std::optional<mediasession::MediaItem> item = _handler.mediaItem()) {
        item->duration = _service.duration();
        _handler.updateMediaItem(*item);
    }
}

void MediaSessionPublisher::_publishPlaybackState(bool playing) {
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
    state.updatePosition = _service.position();
    _handler.setPlaybackState(state);
}

mediasession::MediaItem MediaSessionPublisher::_mediaItem(const SongBo& song, bool withPicture) const {
    mediasession::MediaItem item;
    item.id = song.id;
    item.title = toSystemText(song.name);
    item.artist = toSystemText(song.sn);
    item.artUri = withPicture && song.photos ? QUrl(*song.photos) : _defaultPicture;
    item.playable = true;
    return item;
}
