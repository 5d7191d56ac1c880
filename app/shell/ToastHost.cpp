#include "shell/ToastHost.h"

#include <QPointF>

#include <chrono>

namespace {

// The ease-in curve of the fades: cubic Bézier (0.42, 0) (1, 1).
const QEasingCurve& easeIn() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

// Milliseconds on the system's monotonic clock: only differences between two readings count.
qint64 monotonicNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ToastHost::ToastHost(QObject* parent)
    : QAbstractListModel(parent) {
    _ticker.setInterval(16);
    _ticker.setTimerType(Qt::PreciseTimer);
    connect(&_ticker, &QTimer::timeout, this, &ToastHost::advance);
}

qint64 ToastHost::_now() const {
    return _clock ? _clock() : monotonicNow();
}

void ToastHost::setClock(Clock clock) {
    _clock = std::move(clock);
}

qreal ToastHost::opacityAt(qint64 elapsed) {
    if (elapsed < 0 || elapsed >= visibleMs + fadeMs)
        return 0;
    if (elapsed < fadeMs)
        return easeIn().valueForProgress(qreal(elapsed) / fadeMs);
    if (elapsed < visibleMs)
        return 1;
    return easeIn().valueForProgress(1.0 - qreal(elapsed - visibleMs) / fadeMs);
}

void ToastHost::show(const QString& message) {
    Toast toast;
    toast.serial = _nextSerial++;
    toast.message = message;
    toast.shownAt = _now();
    toast.opacity = opacityAt(0);
    beginInsertRows({}, int(_toasts.size()), int(_toasts.size()));
    _toasts.append(toast);
    endInsertRows();
    emit countChanged();
    if (!_ticker.isActive())
        _ticker.start();
}

void ToastHost::advance() {
    const qint64 now = _now();
    bool removed = false;
    for (int row = int(_toasts.size()) - 1; row >= 0; --row) {
        if (now - _toasts[row].shownAt >= visibleMs + fadeMs) {
            beginRemoveRows({}, row, row);
            _toasts.removeAt(row);
            endRemoveRows();
            removed = true;
        }
    }
    for (int row = 0; row < int(_toasts.size()); ++row) {
        const qreal opacity = opacityAt(now - _toasts[row].shownAt);
        if (!qFuzzyCompare(opacity + 1, _toasts[row].opacity + 1)) {
            _toasts[row].opacity = opacity;
            emit dataChanged(index(row), index(row), {OpacityRole});
        }
    }
    if (removed)
        emit countChanged();
    if (_toasts.isEmpty())
        _ticker.stop();
}

void ToastHost::clear() {
    if (_toasts.isEmpty())
        return;
    beginResetModel();
    _toasts.clear();
    endResetModel();
    _ticker.stop();
    emit countChanged();
}

int ToastHost::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_toasts.size());
}

QVariant ToastHost::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _toasts.size())
        return {};
    const Toast& toast = _toasts[index.row()];
    switch (role) {
    case MessageRole:
        return toast.message;
    case OpacityRole:
        return toast.opacity;
    case SerialRole:
        return toast.serial;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastHost::roleNames() const {
    return {{MessageRole, "message"}, {OpacityRole, "toastOpacity"}, {SerialRole, "serial"}};
}
