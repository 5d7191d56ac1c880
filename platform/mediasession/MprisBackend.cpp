#include "mediasession/MprisBackend.h"

#include "mediasession/MediaSessionLog.h"
#include "mediasession/MprisAdaptors.h"
#include "mediasession/SessionWindow.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <algorithm>
#include <cmath>
#include <limits>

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

bool settled(const PlaybackState& state) {
    return state.processingState != ProcessingState::loading &&
           state.processingState != ProcessingState::buffering;
}

} // namespace

MprisBackend::MprisBackend(BaseAudioHandler* handler, const MediaSessionConfig& config,
                           const QDBusConnection& bus, SessionWindow* window)
    : _handler(handler)
    , _config(config)
    , _bus(bus)
    , _busName(QStringLiteral("org.mpris.MediaPlayer2.") + config.serviceName)
    , _window(window) {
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
    _announced = _announcedValues();
    _lastState = _handler->playbackState();
    _lastStateTrack = _trackPath();
    connect(_handler, &BaseAudioHandler::mediaItemChanged, this, &MprisBackend::_announceChanges);
    connect(_handler, &BaseAudioHandler::playbackStateChanged, this, &MprisBackend::_onPlaybackState);
    connect(_handler, &BaseAudioHandler::playbackOptionsChanged, this, &MprisBackend::_announceChanges);
    connect(_handler, &BaseAudioHandler::controlsChanged, this, &MprisBackend::_announceChanges);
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

// ---- values ---------------------------------------------------------------------------------

bool MprisBackend::_hasItem() const {
    return _handler && _handler->mediaItem();
}

QString MprisBackend::_trackPath() const {
    return _hasItem() ? trackPath(_config.serviceName, _handler->mediaItem()->id) : QString();
}

QVariantMap MprisBackend::metadata() const {
    QVariantMap map;
    if (!_hasItem()) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                        "/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    const MediaItem& item = *_handler->mediaItem();
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(_trackPath())));
    map.insert(QStringLiteral("xesam:title"), item.title);
    map.insert(QStringLiteral("xesam:artist"), QStringList{item.artist});
    if (item.artUri.isValid() && !item.artUri.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), item.artUri.toString());
    if (item.duration)
        map.insert(QStringLiteral("mpris:length"), qint64(item.duration->count()));
    return map;
}

QString MprisBackend::playbackStatus() const {
    if (!_hasItem())
        return QStringLiteral("Stopped");
    return _handler->playbackState().playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

qlonglong MprisBackend::position() const {
    if (!_hasItem())
        return 0;
    return qlonglong(_handler->playbackState()
                         .currentPosition(QDateTime::currentDateTimeUtc(), _handler->mediaItem()->duration)
                         .count());
}

double MprisBackend::volume() const {
    return _handler ? _handler->playbackOptions().volume : 1.0;
}

QString MprisBackend::loopStatus() const {
    switch (_handler ? _handler->playbackOptions().repeatMode : RepeatMode::none) {
    case RepeatMode::one:
        return QStringLiteral("Track");
    case RepeatMode::all:
        return QStringLiteral("Playlist");
    case RepeatMode::none:
        break;
    }
    return QStringLiteral("None");
}

bool MprisBackend::shuffle() const {
    return _handler && _handler->playbackOptions().shuffleMode == ShuffleMode::all;
}

bool MprisBackend::canControl() const {
    return _handler && _handler->handlesCommands();
}

// A transport control is offered while something is loaded and the handler lists it.
bool MprisBackend::_offers(MediaAction action) const {
    if (!canControl() || !_hasItem())
        return false;
    const PlaybackState& state = _handler->playbackState();
    return std::any_of(state.controls.cbegin(), state.controls.cend(),
                       [action](const MediaControl& control) { return control.action == action; }) ||
           state.systemActions.contains(action);
}

bool MprisBackend::canPlay() const {
    return _offers(MediaAction::play);
}

bool MprisBackend::canPause() const {
    return _offers(MediaAction::pause);
}

bool MprisBackend::canGoNext() const {
    return _offers(MediaAction::skipToNext);
}

bool MprisBackend::canGoPrevious() const {
    return _offers(MediaAction::skipToPrevious);
}

bool MprisBackend::canSeek() const {
    return _offers(MediaAction::seek);
}

// ---- commands -------------------------------------------------------------------------------

void MprisBackend::play() {
    if (canPlay())
        _handler->play();
}

void MprisBackend::pause() {
    if (canPause())
        _handler->pause();
}

void MprisBackend::playPause() {
    if (canPlay() || canPause())
        _handler->playPause();
}

void MprisBackend::stop() {
    if (canControl() && _hasItem())
        _handler->stop();
}

void MprisBackend::next() {
    if (canGoNext())
        _handler->skipToNext();
}

void MprisBackend::previous() {
    if (canGoPrevious())
        _handler->skipToPrevious();
}

void MprisBackend::seekBy(qlonglong offset) {
    if (!canSeek())
        return;
    const std::optional<std::chrono::microseconds> length = _handler->mediaItem()->duration;
    // The position is never negative, so only a large step forward can overflow: a desktop may
    // send any number.
    const qlonglong now = position();
    const qlonglong target = offset > std::numeric_limits<qlonglong>::max() - now
                                 ? std::numeric_limits<qlonglong>::max()
                                 : now + offset;
    if (length && target > length->count()) {
        next();
        return;
    }
    _handler->seek(std::chrono::microseconds(std::max<qlonglong>(0, target)));
}

void MprisBackend::setPosition(const QDBusObjectPath& trackId, qlonglong target) {
    if (!canSeek() || target < 0)
        return;
    // A request meant for an item that has since been replaced is stale.
    if (trackId.path() != _trackPath())
        return;
    const std::optional<std::chrono::microseconds> length = _handler->mediaItem()->duration;
    if (length && target > length->count())
        return;
    _handler->seek(std::chrono::microseconds(target));
}

void MprisBackend::setVolume(double volume) {
    if (!canControl() || !std::isfinite(volume))
        return;
    _handler->setVolume(std::max(0.0, volume));
}

void MprisBackend::setLoopStatus(const QString& status) {
    if (!canControl())
        return;
    if (status == QLatin1String("None"))
        _handler->setRepeatMode(RepeatMode::none);
    else if (status == QLatin1String("Track"))
        _handler->setRepeatMode(RepeatMode::one);
    else if (status == QLatin1String("Playlist"))
        _handler->setRepeatMode(RepeatMode::all);
    else
        qCInfo(lcMediaSession).noquote() << "unknown loop status ignored:" << status.left(40);
}

void MprisBackend::setShuffle(bool shuffle) {
    if (canControl())
        _handler->setShuffleMode(shuffle ? ShuffleMode::all : ShuffleMode::none);
}

void MprisBackend::raise() {
    if (_window)
        _window->raise();
}

// ---- announcements --------------------------------------------------------------------------

QVariantMap MprisBackend::_announcedValues() const {
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("LoopStatus"), loopStatus()},
        {QStringLiteral("Shuffle"), shuffle()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), canGoPrevious()},
        {QStringLiteral("CanPlay"), canPlay()},
        {QStringLiteral("CanPause"), canPause()},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

void MprisBackend::_onPlaybackState() {
    const PlaybackState& state = _handler->playbackState();
    const QString track = _trackPath();
    // A position that does not follow from the last state of the same item is a jump. A new item,
    // or one that is still loading, starts where it starts: no jump.
    if (!track.isEmpty() && track == _lastStateTrack && settled(state) && settled(_lastState)) {
        const std::chrono::microseconds expected =
            _lastState.currentPosition(state.updateTime, _handler->mediaItem()->duration);
        if (std::chrono::abs(state.updatePosition - expected) > seekTolerance) {
            QDBusMessage seeked =
                QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                           QString::fromLatin1(playerInterface), QStringLiteral("Seeked"));
            seeked << qlonglong(state.updatePosition.count());
            _bus.send(seeked);
        }
    }
    _lastState = state;
    _lastStateTrack = track;
    _announceChanges();
}

void MprisBackend::_announceChanges() {
    const QVariantMap now = _announcedValues();
    QVariantMap changed;
    for (auto value = now.cbegin(); value != now.cend(); ++value) {
        if (_announced.value(value.key()) != value.value())
            changed.insert(value.key(), value.value());
    }
    _announced = now;
    _announce(QString::fromLatin1(playerInterface), changed);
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
