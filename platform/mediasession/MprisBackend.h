#pragma once

#include "mediasession/BaseAudioHandler.h"
#include "mediasession/MediaSession.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace mediasession {

// Publishes a handler's values as an MPRIS 2 player (org.mpris.MediaPlayer2.<name>) on the
// session bus: identity, metadata, playback status and position, with change signals.
class MprisBackend : public QObject {
    Q_OBJECT
public:
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    MprisBackend(BaseAudioHandler* handler, const MediaSessionConfig& config,
                 const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~MprisBackend() override;

    bool isRegistered() const { return _registered; }
    QString busName() const { return _busName; }
    BaseAudioHandler* handler() const { return _handler; }
    const MediaSessionConfig& config() const { return _config; }

    // The values as the two interfaces publish them.
    QVariantMap metadata() const;
    QString playbackStatus() const;
    qlonglong position() const;
    bool canControl() const;

private:
    void _onMediaItem();
    void _onPlaybackState();
    void _announce(const QString& interface, const QVariantMap& changed);

    QPointer<BaseAudioHandler> _handler;
    MediaSessionConfig _config;
    QDBusConnection _bus;
    QString _busName;
    bool _registered = false;
    QVariantMap _lastMetadata;
    QString _lastStatus;
    PlaybackState _lastState;
};

} // namespace mediasession
