#include "playback/PlayerEngine.h"

void PlayerEngine::reportDuration(std::chrono::microseconds value) {
    if (_duration == value)
        return;
    _duration = value;
    emit durationChanged(value);
}

void PlayerEngine::reportPosition(std::chrono::microseconds value) {
    if (_position == value)
        return;
    _position = value;
    emit positionChanged(value);
}

void PlayerEngine::reportPlaying(bool value) {
    if (_playing == value)
        return;
    _playing = value;
    emit playingChanged(value);
}

void PlayerEngine::reportCompleted(bool value) {
    if (_completed == value)
        return;
    _completed = value;
    emit completedChanged(value);
}
