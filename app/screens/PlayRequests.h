#pragma once

#include <QString>

// What the screens ask of the player. The screens room sits above playback but names only
// this; the composition root binds it to the play service.
class PlayRequests {
public:
    virtual ~PlayRequests() = default;

    // Plays the song `songId`: the queued one, or the service's song added after the current one.
    virtual void playSongId(const QString& songId) = 0;
};
