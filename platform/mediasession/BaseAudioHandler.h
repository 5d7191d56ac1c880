#pragma once

#include "mediasession/MediaItem.h"

#include <QObject>

#include <optional>

namespace mediasession {

class MediaControls;

// The application's side of the media session. It keeps the latest media item, queue, playback
// state and playback options (a back-end that starts later reads them from here) and announces
// each new one. The commands of the system's media controls arrive as the virtual calls below;
// the base passes them on to the controls bound to it, and answers none while none are bound.
class BaseAudioHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<MediaItem>& mediaItem() const { return _mediaItem; }
    const QList<MediaItem>& queue() const { return _queue; }
    const PlaybackState& playbackState() const { return _playbackState; }
    const PlaybackOptions& playbackOptions() const { return _playbackOptions; }

    // What the application asks for; the base keeps none of it (a subclass decides).
    virtual void updateMediaItem(const MediaItem& item) { Q_UNUSED(item); }
    virtual void updateQueue(const QList<MediaItem>& queue) { Q_UNUSED(queue); }

    // Publishes a playback state.
    void setPlaybackState(const PlaybackState& state);
    // Publishes the playback options.
    void setPlaybackOptions(const PlaybackOptions& options);

    // Where the system's commands go; nullptr unbinds. The caller keeps `controls` alive until
    // it unbinds them.
    void setControls(MediaControls* controls);
    MediaControls* controls() const { return _controls; }

    // Commands from the system, passed on to the bound controls (nothing happens without them).
    virtual void play();
    virtual void pause();
    // Pauses what plays and plays what does not.
    virtual void playPause();
    virtual void stop();
    virtual void skipToNext();
    virtual void skipToPrevious();
    virtual void seek(std::chrono::microseconds position);
    virtual void setVolume(double volume);
    virtual void setRepeatMode(RepeatMode mode);
    virtual void setShuffleMode(ShuffleMode mode);
    // Whether the system's commands lead anywhere (the back-end offers controls only then).
    virtual bool handlesCommands() const { return _controls != nullptr; }

signals:
    void mediaItemChanged();
    void queueChanged();
    void playbackStateChanged();
    void playbackOptionsChanged();
    void controlsChanged();

protected:
    void publishMediaItem(const MediaItem& item);
    void publishQueue(const QList<MediaItem>& queue);

private:
    std::optional<MediaItem> _mediaItem;
    QList<MediaItem> _queue;
    PlaybackState _playbackState;
    PlaybackOptions _playbackOptions;
    MediaControls* _controls = nullptr;
};

} // namespace mediasession
