#pragma once

#include "screens/ShareDoor.h"

class SongProvider;

// Shares a song through the share dialog of the sign-in screens.
class ShareDialogDoor : public ShareDoor {
public:
    explicit ShareDialogDoor(SongProvider& songs)
        : _songs(songs) {}

    void share(const QString& songId) override;

private:
    SongProvider& _songs;
};
