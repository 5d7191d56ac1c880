#include "mediasession/MprisAdaptors.h"

#include "mediasession/MprisBackend.h"

namespace mediasession {

MprisRootAdaptor::MprisRootAdaptor(QObject* target, MprisBackend* backend)
    : QDBusAbstractAdaptor(target)
    , _backend(backend) {}

bool MprisRootAdaptor::canRaise() const {
    return _backend->canRaise();
}

QString MprisRootAdaptor::identity() const {
    return _backend->config().identity;
}

QString MprisRootAdaptor::desktopEntry() const {
    return _backend->config().desktopEntry;
}

void MprisRootAdaptor::Raise() {
    _backend->raise();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* target, MprisBackend* backend)
    : QDBusAbstractAdaptor(target)
    , _backend(backend) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return _backend->playbackStatus();
}

QString MprisPlayerAdaptor::loopStatus() const {
    return _backend->loopStatus();
}

void MprisPlayerAdaptor::setLoopStatus(const QString& status) {
    _backend->setLoopStatus(status);
}

bool MprisPlayerAdaptor::shuffle() const {
    return _backend->shuffle();
}

void MprisPlayerAdaptor::setShuffle(bool shuffle) {
    _backend->setShuffle(shuffle);
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return _backend->metadata();
}

double MprisPlayerAdaptor::volume() const {
    return _backend->volume();
}

void MprisPlayerAdaptor::setVolume(double volume) {
    _backend->setVolume(volume);
}

qlonglong MprisPlayerAdaptor::position() const {
    return _backend->position();
}

bool MprisPlayerAdaptor::canGoNext() const {
    return _backend->canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const {
    return _backend->canGoPrevious();
}

bool MprisPlayerAdaptor::canPlay() const {
    return _backend->canPlay();
}

bool MprisPlayerAdaptor::canPause() const {
    return _backend->canPause();
}

bool MprisPlayerAdaptor::canSeek() const {
    return _backend->canSeek();
}

bool MprisPlayerAdaptor::canControl() const {
    return _backend->canControl();
}

void MprisPlayerAdaptor::Next() {
    _backend->next();
}

void MprisPlayerAdaptor::Previous() {
    _backend->previous();
}

void MprisPlayerAdaptor::Pause() {
    _backend->pause();
}

void MprisPlayerAdaptor::PlayPause() {
    _backend->playPause();
}

void MprisPlayerAdaptor::Stop() {
    _backend->stop();
}

void MprisPlayerAdaptor::Play() {
    _backend->play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    _backend->seekBy(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    _backend->setPosition(trackId, position);
}

} // namespace mediasession
