#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class PlayService;
struct SongBo;
namespace mediasession {
class BaseAudioHandler;
class MediaControls;
struct MediaItem;
} // namespace mediasession

// Mirrors the play service into the system media session (the queue, the current item, the
// playback state with the engine's position, the volume and the play mode) and carries the
// session's commands back to the service, through the same operations the playing bar's
// buttons use. It is given both; neither knows of it.
//
// The three play modes as the desktop sees them (repeat, shuffle):
//   loop   — all, none  (the queue in order, the first song after the last)
//   single — one, none
//   random — all, all   (a shuffled order that also wraps around)
// and what the desktop asks for becomes:
//   repeat one → single;  repeat all → loop when the mode was single, else unchanged;
//   repeat none → the same as repeat all (the queue always wraps around: there is no mode that
//   stops after the last song, and the nearest one is kept);
//   shuffle on → random;  shuffle off → loop when the mode was random, else unchanged.
class MediaSessionPublisher : public QObject {
    Q_OBJECT
public:
    // `defaultPicture` stands in for songs without one (every queue entry has none).
    MediaSessionPublisher(PlayService& service, mediasession::BaseAudioHandler& handler, QUrl defaultPicture,
                          QObject* parent = nullptr);
    // Unbinds its commands from the handler.
    ~MediaSessionPublisher() override;

private:
    void _onQueueChanged();
    void _onCurrentSongChanged();
    void _onPlayerStateChanged();
    void _onDurationChanged();
    void _onPositionChanged();
    void _publishPlaybackState(bool playing);
    void _publishOptions();
    // The engine's length once the engine holds the current song.
    void _publishLength();
    bool _engineHoldsCurrentSong() const;
    mediasession::MediaItem _mediaItem(const SongBo& song, bool withPicture) const;

    PlayService& _service;
    mediasession::BaseAudioHandler& _handler;
    // The handler may go first in a test; its commands are unbound only while it exists.
    QPointer<mediasession::BaseAudioHandler> _boundHandler;
    std::unique_ptr<mediasession::MediaControls> _controls;
    QUrl _defaultPicture;
};
