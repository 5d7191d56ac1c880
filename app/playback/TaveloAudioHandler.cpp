#include "playback/TaveloAudioHandler.h"

#include "kit/ServiceRegistry.h"
#include "mediasession/MediaSession.h"

TaveloAudioHandler* audioHandler() {
    const auto* session = kit::ServiceRegistry::current().find<mediasession::MediaSession>();
    return session ? qobject_cast<TaveloAudioHandler*>(session->handler()) : nullptr;
}

void TaveloAudioHandler::updateMediaItem(const mediasession::MediaItem& item) {
    publishMediaItem(item);
}

void TaveloAudioHandler::updateQueue(const QList<mediasession::MediaItem>& queue) {
    publishQueue(queue);
}
