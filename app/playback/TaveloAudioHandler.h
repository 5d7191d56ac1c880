#pragma once

#include "mediasession/BaseAudioHandler.h"

// The application's media-session handler: it publishes the item and the queue the play
// service gives it. The system's commands are left to the base, which ignores them: the play
// service is never driven from the desktop.
class TaveloAudioHandler : public mediasession::BaseAudioHandler {
    Q_OBJECT
public:
    using BaseAudioHandler::BaseAudioHandler;

    void updateMediaItem(const mediasession::MediaItem& item) override;
    void updateQueue(const QList<mediasession::MediaItem>& queue) override;
};

// The run's handler: the one of the media session start-up registered; nullptr before that
// and after the session closed.
TaveloAudioHandler* audioHandler();
