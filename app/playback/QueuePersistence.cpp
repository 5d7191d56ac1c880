#include "playback/QueuePersistence.h"

#include "playback/PlayService.h"
#include "playback/PlaybackLog.h"
#include "playback/QueueStore.h"

QueuePersistence::QueuePersistence(PlayService& service, QueueStore& store, QObject* parent)
    : QObject(parent)
    , _service(service)
    , _store(store) {
    connect(&_service, &PlayService::playingListChanged, this, [this] {
        // The queue in memory stays what it is; only the next start would miss it.
        if (!_store.replacePlayingSongs(*_service.playingList()))
            qCWarning(lcPlayback) << "the play queue could not be stored";
    });
}
