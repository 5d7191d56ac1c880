#include "mediasession/MprisBackend.h"

#include "mediasession/MediaSessionLog.h"
#include "mediasession/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <cstdlib>

namespace mediasession {

namespace {

constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

// Object paths allow only [A-Za-z0-9_]: every other character of the item's id (which comes from
// the service) is written as _ and its hexadecimal code.
QString trackPath(const QString& serviceName, const QString& id) {
    QString encoded;
    for (const QChar c : id) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            encoded += c;
        else
            encoded += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (encoded.isEmpty())
        encoded = QStringLiteral("_");
    return QStringLiteral("/org/mpris/MediaPlayer2/%1/track/%2").arg(serviceName, encoded);
}

bool validServiceName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

MprisBackend::MprisBackend(BaseAudioHandler* handler, const MediaSessionConfig& config,
                           const QDBusConnection& bus)
    : _handler(handler)
    , _config(config)
    , _bus(bus)
    , _busName(QStringLiteral("org.mpris.MediaPlayer2.") + config.serviceName) {
    if (!_handler || !validServiceName(config.serviceName))
        return;
    if (!_bus.isConnected()) {
        qCInfo(lcMediaSession) << "no session bus";
        return;
    }
    new MprisRootAdaptor(this, this);
    new MprisPlayerAdaptor(this, this);
    if (!_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcMediaSession) << "cannot register the media player object:" << _bus.lastError().message();
        return;
    }
    if (!_bus.registerService(_busName)) {
        // Another copy of the application holds the name: that one is shown.
        qCWarning(lcMediaSession).noquote() << "cannot take" << _busName << ":" << _bus.lastError().message();
        _bus.unregisterObject(QString::fromLatin1(objectPath));
        return;
    }
    _registered = true;
    _lastMetadata = metadata();
    _lastStatus = playbackStatus();
    _lastState = _handler->playbackState();
    connect(_handler, &BaseAudioHandler::mediaItemChanged, this, &MprisBackend::_onMediaItem);
    connect(_handler, &BaseAudioHandler::playbackStateChanged, this, &MprisBackend::_onPlaybackState);
}

MprisBackend::~MprisBackend() {
    // Without the application object the bus connections are already gone, and with them the
    // name and the object: there is nothing left to withdraw, and touching the connection would
    // crash.
    if (_registered && QCoreApplication::instance() && _bus.isConnected()) {
        _bus.unregisterService(_busName);
        _bus.unregisterObject(QString::fromLatin1(objectPath));
    }
}

QVariantMap MprisBackend::metadata() const {
    QVariantMap map;
    if (!_handler || !_handler->mediaItem()) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                        "/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    const MediaItem& item = *_handler->mediaItem();
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(trackPath(_config.serviceName, item.id))));
    map.insert(QStringLiteral("xesam:title"), item.title);
    map.insert(QStringLiteral("xesam:artist"), QStringList{item.artist});
    if (item.artUri.isValid() && !item.artUri.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), item.artUri.toString());
    if (item.duration)
        map.insert(QStringLiteral("mpris:length"), qint64(item.duration->count()));
    return map;
}

QString MprisBackend::playbackStatus() const {
    if (!_handler || !_handler->mediaItem())
        return QStringLiteral("Stopped");
    return _handler->playbackState().playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

qlonglong MprisBackend::position() const {
    return _handler ? qlonglong(_handler->playbackState().currentPosition().count()) : 0;
}

bool MprisBackend::canControl() const {
    return _handler && _handler->handlesCommands();
}

void MprisBackend::_onMediaItem() {
    QVariantMap changed;
    const QVariantMap now = metadata();
    if (now != _lastMetadata) {
        _lastMetadata = now;
        changed.insert(QStringLiteral("Metadata"), now);
    }
    const QString status = playbackStatus();
    if (status != _lastStatus) {
        _lastStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    _announce(QString::fromLatin1(playerInterface), changed);
}

void MprisBackend::_onPlaybackState() {
    const PlaybackState& state = _handler->playbackState();
    // A position that does not follow from the last state is a jump: desktops hear of it
    // through Seeked (Position itself changes all the time and is never announced).
    const qint64 expected = _lastState.currentPosition(state.updateTime).count();
    if (_handler->mediaItem() && std::llabs(state.updatePosition.count() - expected) > 1'000'000) {
        QDBusMessage seeked = QDBusMessage::createSignal(
            QString::fromLatin1(objectPath), QString::fromLatin1(playerInterface), QStringLiteral("Seeked"));
        seeked << qlonglong(state.updatePosition.count());
        _bus.send(seeked);
    }
    _lastState = state;
    _onMediaItem();
}

void MprisBackend::_announce(const QString& interface, const QVariantMap& changed) {
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    _bus.send(signal);
}

} // namespace mediasession
