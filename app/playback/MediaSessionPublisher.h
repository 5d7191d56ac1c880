#pragma once

#include <QObject>
#include <QUrl>

class PlayService;
struct SongBo;
namespace mediasession {
class BaseAudioHandler;
struct MediaItem;
} // namespace mediasession

// Mirrors the play service into the system media session: the queue, the current item and the
// playback state. The session's own commands never reach the service.
class MediaSessionPublisher : public QObject {
    Q_OBJECT
public:
    // `defaultPicture` stands in for songs without one (every queue entry has none).
    MediaSessionPublisher(PlayService& service, mediasession::BaseAudioHandler& handler, QUrl defaultPicture,
                          QObject* parent = nullptr);

private:
    void _onQueueChanged();
    void _onCurrentSongChanged();
    void _onPlayerStateChanged();
    void _onDurationChanged();
    void _publishPlaybackState(bool playing);
    mediasession::MediaItem _mediaItem(const SongBo& song, bool withPicture) const;

    PlayService& _service;
    mediasession::BaseAudioHandler& _handler;
    QUrl _defaultPicture;
};
