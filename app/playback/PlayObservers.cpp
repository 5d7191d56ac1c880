#include "playback/PlayObservers.h"

#include "playback/MediaSessionPublisher.h"
#include "playback/NowPlayingMirror.h"
#include "playback/PlaySettingsWriter.h"
#include "playback/QueuePersistence.h"

PlayObservers::PlayObservers(PlayService& service, const Targets& targets)
    // Signals reach their receivers in the order they were connected: this order is the order
    // of the effects.
    : _settings(std::make_unique<PlaySettingsWriter>(service, targets.settings))
    , _queue(std::make_unique<QueuePersistence>(service, targets.queueStore)) {
    if (targets.nowPlaying)
        _nowPlaying = std::make_unique<NowPlayingMirror>(service, *targets.nowPlaying);
    if (targets.mediaSession)
        _mediaSession =
            std::make_unique<MediaSessionPublisher>(service, *targets.mediaSession, targets.defaultPicture);
}

PlayObservers::~PlayObservers() {
    onClose();
}

void PlayObservers::onClose() {
    _mediaSession.reset();
    _nowPlaying.reset();
    _queue.reset();
    _settings.reset();
}
