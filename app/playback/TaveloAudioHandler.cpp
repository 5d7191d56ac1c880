#include "playback/TaveloAudioHandler.h"

TaveloAudioHandler* audioHandler = nullptr;

void TaveloAudioHandler::updateMediaItem(const mediasession::MediaItem& item) {
    publishMediaItem(item);
}

void TaveloAudioHandler::updateQueue(const QList<mediasession::MediaItem>& queue) {
    publishQueue(queue);
}
