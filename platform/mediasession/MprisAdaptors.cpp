#include "mediasession/MprisAdaptors.h"

#include "mediasession/MprisBackend.h"

namespace mediasession {

MprisRootAdaptor::MprisRootAdaptor(QObject* target, MprisBackend* backend)
    : QDBusAbstractAdaptor(target)
    , _backend(backend) {}

QString MprisRootAdaptor::identity() const {
    return _backend->config().identity;
}

QString MprisRootAdaptor::desktopEntry() const {
    return _backend->config().desktopEntry;
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* target, MprisBackend* backend)
    : QDBusAbstractAdaptor(target)
    , _backend(backend) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return _backend->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return _backend->metadata();
}

qlonglong MprisPlayerAdaptor::position() const {
    return _backend->position();
}

bool MprisPlayerAdaptor::canControl() const {
    return _backend->canControl();
}

// Commands reach the handler only when it answers commands at all.
void MprisPlayerAdaptor::Next() {
    if (canControl())
        _backend->handler()->skipToNext();
}
void MprisPlayerAdaptor::Previous() {
    if (canControl())
        _backend->handler()->skipToPrevious();
}
void MprisPlayerAdaptor::Pause() {
    if (canControl())
        _backend->handler()->pause();
}
void MprisPlayerAdaptor::PlayPause() {
    if (!canControl())
        return;
    if (_backend->handler()->playbackState().playing)
        _backend->handler()->pause();
    else
        _backend->handler()->play();
}
void MprisPlayerAdaptor::Stop() {
    if (canControl())
        _backend->handler()->stop();
}
void MprisPlayerAdaptor::Play() {
    if (canControl())
        _backend->handler()->play();
}
void MprisPlayerAdaptor::Seek(qlonglong offset) {
    if (canControl())
        _backend->handler()->seek(std::chrono::microseconds(std::max<qlonglong>(0, position() + offset)));
}
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong target) {
    Q_UNUSED(trackId);
    if (canControl() && target >= 0)
        _backend->handler()->seek(std::chrono::microseconds(target));
}

} // namespace mediasession
