#pragma once

#include "mediasession/MediaItem.h"

#include <chrono>

namespace mediasession {

// What the system's media controls may ask of the player. The application binds one to its
// handler (BaseAudioHandler::setControls); while none is bound the session offers no controls.
// Each request is a wish: the player acts on it as it would on its own buttons, and what it then
// does comes back through the handler's published values.
class MediaControls {
public:
    virtual ~MediaControls() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    // Stops playing; playing again starts the item from its beginning.
    virtual void stop() = 0;
    virtual void skipToNext() = 0;
    virtual void skipToPrevious() = 0;
    // An absolute position within the current item.
    virtual void seek(std::chrono::microseconds position) = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    virtual void setRepeatMode(RepeatMode mode) = 0;
    virtual void setShuffleMode(ShuffleMode mode) = 0;
};

} // namespace mediasession
