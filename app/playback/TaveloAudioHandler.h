#pragma once

#include "mediasession/BaseAudioHandler.h"

// The application's media-session handler: it publishes the item and the queue the play
// service gives it. The system's commands are left to the base, which passes them to the
// controls bound to it: the media-session publisher binds the play service's (see
// MediaSessionPublisher), so the desktop's media keys and widgets drive the service as the
// playing bar does.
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
