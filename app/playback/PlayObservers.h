#pragma once

#include "kit/Closable.h"

#include <QUrl>

#include <memory>

class MediaSessionPublisher;
class NowPlaying;
class NowPlayingMirror;
class PlayService;
class PlaySettings;
class PlaySettingsWriter;
class QueuePersistence;
class QueueStore;
namespace mediasession {
class BaseAudioHandler;
}

// Everything that follows the play service from outside, attached in the one order that the
// effects of a change must have: the settings first, then the stored queue, then the frame's
// now-playing line, then the system media session. Attach it before the service starts, and
// close it before the service.
class PlayObservers : public kit::Closable {
public:
    struct Targets {
        PlaySettings& settings;
        QueueStore& queueStore;
        NowPlaying* nowPlaying = nullptr;                       // none: nothing shown in the frame
        mediasession::BaseAudioHandler* mediaSession = nullptr; // none: no system session
        QUrl defaultPicture;                                    // for media items without one
    };

    PlayObservers(PlayService& service, const Targets& targets);
    ~PlayObservers() override;

    // Detaches every observer, newest first.
    void onClose() override;

private:
    std::unique_ptr<PlaySettingsWriter> _settings;
    std::unique_ptr<QueuePersistence> _queue;
    std::unique_ptr<NowPlayingMirror> _nowPlaying;
    std::unique_ptr<MediaSessionPublisher> _mediaSession;
};
