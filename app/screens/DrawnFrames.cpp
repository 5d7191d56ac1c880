#include "screens/DrawnFrames.h"

#include <QCoreApplication>
#include <QQuickWindow>

DrawnFrames::DrawnFrames(QObject* parent)
    : QObject(parent) {}

DrawnFrames::~DrawnFrames() {
    _disconnect();
}

void DrawnFrames::setWindow(QQuickWindow* window) {
    if (window == _window)
        return;
    _disconnect();
    _window = window;
    // A new window's frames start from its own count.
    _counts = std::make_shared<Counts>();
    _seen = 0;
    _connect();
    emit windowChanged();
}

void DrawnFrames::setActive(bool active) {
    if (active == _active)
        return;
    _active = active;
    // Frames already synchronised are not what the caller waits for.
    if (_active)
        _seen = _counts->syncs.load(std::memory_order_acquire);
    emit activeChanged();
}

void DrawnFrames::_connect() {
    if (!_window)
        return;
    const std::shared_ptr<Counts> counts = _counts;
    _syncConnection = connect(
        _window, &QQuickWindow::afterSynchronizing, _window,
        [counts] { counts->syncs.fetch_add(1, std::memory_order_acq_rel); }, Qt::DirectConnection);
    const QPointer<DrawnFrames> self(this);
    _swapConnection = connect(
        _window, &QQuickWindow::frameSwapped, _window,
        [counts, self] {
            // The renderer synchronises, draws and presents in turn: the frame presented now
            // shows the latest synchronisation.
            const quint64 sync = counts->syncs.load(std::memory_order_acquire);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, counts, sync] {
                    // A frame of a window that was since replaced says nothing.
                    if (self && self->_counts == counts)
                        self->_presented(sync);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void DrawnFrames::_disconnect() {
    QObject::disconnect(_syncConnection);
    QObject::disconnect(_swapConnection);
}

void DrawnFrames::_presented(quint64 sync) {
    if (!_active || sync <= _seen)
        return;
    _seen = sync;
    emit drawn();
}
