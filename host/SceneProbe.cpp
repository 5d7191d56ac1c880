#include "SceneProbe.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcProbe, "tavelo.probe", QtWarningMsg)

SceneProbe::SceneProbe(QQuickWindow& window)
    : _window(window) {
    if (!lcProbe().isDebugEnabled())
        return;
    _settle.setSingleShot(true);
    _settle.setInterval(150);
    connect(&_settle, &QTimer::timeout, this, &SceneProbe::_write);
    // Emitted on the render thread under the threaded loop; the timer lives on this one.
    // At most one list per interval, even while the window draws without pause.
    connect(
        &_window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!_settle.isActive())
                _settle.start();
        },
        Qt::QueuedConnection);
}

void SceneProbe::_write() {
    if (!_window.isVisible())
        return;
    QStringList lines;
    const QPoint origin = _window.mapToGlobal(QPoint(0, 0));
    lines.append(QStringLiteral("window %1 %2 %3 %4")
                     .arg(origin.x())
                     .arg(origin.y())
                     .arg(_window.width())
                     .arg(_window.height()));
    _collect(_window.contentItem(), QRectF(0, 0, _window.width(), _window.height()), lines);
    const QString text = lines.join(QLatin1Char('\n'));
    if (text == _last)
        return;
    _last = text;
    ++_count;
    qCDebug(lcProbe).noquote() << "probe: begin" << _count;
    for (const QString& line : std::as_const(lines))
        qCDebug(lcProbe).noquote() << "probe:" << line;
    qCDebug(lcProbe).noquote() << "probe: end" << _count;
}

void SceneProbe::_collect(QQuickItem* item, QRectF clip, QStringList& lines) const {
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return;
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Only the part that can be seen, and so clicked: inside every clipping ancestor.
    const QRectF shown = scene.intersected(clip);
    if (item->clip())
        clip = shown;
    if (!item->objectName().isEmpty()) {
        if (!shown.isEmpty()) {
            const QPointF global = _window.mapToGlobal(shown.topLeft().toPoint());
            lines.append(QStringLiteral("item %1 %2 %3 %4 %5")
                             .arg(item->objectName())
                             .arg(qRound(global.x()))
                             .arg(qRound(global.y()))
                             .arg(qRound(shown.width()))
                             .arg(qRound(shown.height())));
        }
    }
    for (QQuickItem* child : item->childItems())
        _collect(child, clip, lines);
}
