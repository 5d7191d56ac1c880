#include "mediasession/BaseAudioHandler.h"

namespace mediasession {

void BaseAudioHandler::setPlaybackState(const PlaybackState& state) {
    _playbackState = state;
    emit playbackStateChanged();
}

void BaseAudioHandler::publishMediaItem(const MediaItem& item) {
    _mediaItem = item;
    emit mediaItemChanged();
}

void BaseAudioHandler::publishQueue(const QList<MediaItem>& queue) {
    _queue = queue;
    emit queueChanged();
}

} // namespace mediasession
