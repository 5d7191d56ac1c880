#pragma once

#include "mediasession/MediaItem.h"

#include <QObject>

#include <optional>

namespace mediasession {

// The application's side of the media session. It keeps the latest media item, queue and
// playback state (a back-end that starts later reads them from here) and announces each new
// one. The commands of the system's media controls arrive as the virtual calls below; the base
// answers none of them.
class BaseAudioHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<MediaItem>& mediaItem() const { return _mediaItem; }
    const QList<MediaItem>& queue() const { return _queue; }
    const PlaybackState& playbackState() const { return _playbackState; }

    // What the application asks for; the base keeps none of it (a subclass decides).
    virtual void updateMediaItem(const MediaItem& item) { Q_UNUSED(item); }
    virtual void updateQueue(const QList<MediaItem>& queue) { Q_UNUSED(queue); }

    // Publishes a playback state.
    void setPlaybackState(const PlaybackState& state);

    // Commands from the system; they do nothing unless a subclass says otherwise.
    virtual void play() {}
    virtual void pause() {}
    virtual void stop() {}
    virtual void skipToNext() {}
    virtual void skipToPrevious() {}
    virtual void seek(std::chrono::microseconds position) { Q_UNUSED(position); }
    // Whether a subclass answers the system's commands at all (the back-end offers controls
    // only then).
    virtual bool handlesCommands() const { return false; }

signals:
    void mediaItemChanged();
    void queueChanged();
    void playbackStateChanged();

protected:
    void publishMediaItem(const MediaItem& item);
    void publishQueue(const QList<MediaItem>& queue);

private:
    std::optional<MediaItem> _mediaItem;
    QList<MediaItem> _queue;
    PlaybackState _playbackState;
};

} // namespace mediasession
