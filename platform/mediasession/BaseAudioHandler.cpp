#include "mediasession/BaseAudioHandler.h"

#include "mediasession/MediaControls.h"

namespace mediasession {

void BaseAudioHandler::setPlaybackState(const PlaybackState& state) {
    _playbackState = state;
    emit playbackStateChanged();
}

void BaseAudioHandler::setPlaybackOptions(const PlaybackOptions& options) {
    _playbackOptions = options;
    emit playbackOptionsChanged();
}

void BaseAudioHandler::setControls(MediaControls* controls) {
    if (controls == _controls)
        return;
    _controls = controls;
    emit controlsChanged();
}

void BaseAudioHandler::publishMediaItem(const MediaItem& item) {
    _mediaItem = item;
    emit mediaItemChanged();
}

void BaseAudioHandler::publishQueue(const QList<MediaItem>& queue) {
    _queue = queue;
    emit queueChanged();
}

void BaseAudioHandler::play() {
    if (_controls)
        _controls->play();
}

void BaseAudioHandler::pause() {
    if (_controls)
        _controls->pause();
}

void BaseAudioHandler::playPause() {
    if (_controls)
        _controls->playPause();
}

void BaseAudioHandler::stop() {
    if (_controls)
        _controls->stop();
}

void BaseAudioHandler::skipToNext() {
    if (_controls)
        _controls->skipToNext();
}

void BaseAudioHandler::skipToPrevious() {
    if (_controls)
        _controls->skipToPrevious();
}

void BaseAudioHandler::seek(std::chrono::microseconds position) {
    if (_controls)
        _controls->seek(position);
}

void BaseAudioHandler::setVolume(double volume) {
    if (_controls)
        _controls->setVolume(volume);
}

void BaseAudioHandler::setRepeatMode(RepeatMode mode) {
    if (_controls)
        _controls->setRepeatMode(mode);
}

void BaseAudioHandler::setShuffleMode(ShuffleMode mode) {
    if (_controls)
        _controls->setShuffleMode(mode);
}

} // namespace mediasession
