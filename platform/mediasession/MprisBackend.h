#pragma once

#include "mediasession/BaseAudioHandler.h"
#include "mediasession/MediaSession.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <chrono>

namespace mediasession {

class SessionWindow;

// Publishes a handler's values as an MPRIS 2 player (org.mpris.MediaPlayer2.<name>) on the
// session bus and passes the desktop's commands to the handler. It is given the handler and
// watches it; the handler knows nothing of it.
//
// What is announced: every property that can change, through PropertiesChanged, except Position
// (it moves all the time; a jump is announced through Seeked). The repeat and shuffle modes appear
// as LoopStatus ("None", "Track", "Playlist") and Shuffle.
class MprisBackend : public QObject {
    Q_OBJECT
public:
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    // A published position further than this from where the last one should have moved to is a
    // jump (a seek, or the engine stalled): desktops hear of it through Seeked.
    static constexpr std::chrono::milliseconds seekTolerance{500};

    // `window`, when given, is what Raise brings forward; it must outlive the back-end.
    MprisBackend(BaseAudioHandler* handler, const MediaSessionConfig& config,
                 const QDBusConnection& bus = QDBusConnection::sessionBus(), SessionWindow* window = nullptr);
    ~MprisBackend() override;

    bool isRegistered() const { return _registered; }
    QString busName() const { return _busName; }
    BaseAudioHandler* handler() const { return _handler; }
    const MediaSessionConfig& config() const { return _config; }

    // The values as the two interfaces publish them.
    QVariantMap metadata() const;
    QString playbackStatus() const;
    qlonglong position() const;
    double volume() const;
    QString loopStatus() const;
    bool shuffle() const;
    bool canControl() const;
    bool canPlay() const;
    bool canPause() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canSeek() const;
    bool canRaise() const { return _window != nullptr; }

    // The desktop's commands: each is ignored where the matching Can* property is false.
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    // Moves by `offset` µs from the position now: not before the start; past the end is Next.
    void seekBy(qlonglong offset);
    // Ignored unless `trackId` names the current item and `position` lies within it.
    void setPosition(const QDBusObjectPath& trackId, qlonglong position);
    void setVolume(double volume);
    void setLoopStatus(const QString& status);
    void setShuffle(bool shuffle);
    void raise();

private:
    bool _hasItem() const;
    bool _offers(MediaAction action) const;
    QString _trackPath() const;
    QVariantMap _announcedValues() const;
    void _onPlaybackState();
    void _announceChanges();
    void _announce(const QString& interface, const QVariantMap& changed);

    QPointer<BaseAudioHandler> _handler;
    MediaSessionConfig _config;
    QDBusConnection _bus;
    QString _busName;
    SessionWindow* _window = nullptr;
    bool _registered = false;
    // What the desktop was last told.
    QVariantMap _announced;
    PlaybackState _lastState;
    QString _lastStateTrack;
};

} // namespace mediasession
