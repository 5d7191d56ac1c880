#include "shell/MouseWheelHorizontalDispatcher.h"

#include "kit/RegisteredForQml.h"
#include "shell/ShellLog.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>

MouseWheelHorizontalDispatcher::MouseWheelHorizontalDispatcher(QObject* parent)
    : QObject(parent) {}

MouseWheelHorizontalDispatcher::~MouseWheelHorizontalDispatcher() {
    if (_list)
        _list->removeEventFilter(this);
}

void MouseWheelHorizontalDispatcher::setList(QQuickItem* list) {
    if (list == _list)
        return;
    if (_list)
        _list->removeEventFilter(this);
    _list = list;
    if (_list)
        _list->installEventFilter(this);
    emit listChanged();
}

void MouseWheelHorizontalDispatcher::classBegin() {
    if (!_gesture)
        _gesture = kit::singletonOfEngine<WheelGesture>(this, "Tavelo.Shell", "WheelGesture");
}

std::optional<MouseWheelHorizontalDispatcher::ScrollPosition>
MouseWheelHorizontalDispatcher::positionOf(const QObject* list) {
    if (!list)
        return std::nullopt;
    const QVariant contentX = list->property("contentX");
    const QVariant contentWidth = list->property("contentWidth");
    if (!contentX.isValid() || !contentWidth.isValid())
        return std::nullopt;
    const qreal originX = list->property("originX").toReal();
    const qreal leftMargin = list->property("leftMargin").toReal();
    const qreal rightMargin = list->property("rightMargin").toReal();
    const qreal width = list->property("width").toReal();
    ScrollPosition position;
    position.pixels = contentX.toReal();
    position.min = originX - leftMargin;
    position.max = std::max(position.min, originX + contentWidth.toReal() + rightMargin - width);
    return position;
}

void MouseWheelHorizontalDispatcher::scrollBy(QObject* list, qreal dy) {
    const std::optional<ScrollPosition> position = positionOf(list);
    if (!position || dy == 0)
        return;
    const qreal target = std::clamp(position->pixels + dy, position->min, position->max);
    if (target != position->pixels)
        list->setProperty("contentX", target);
}

QPointF MouseWheelHorizontalDispatcher::scrollDelta(const QWheelEvent& event) {
    // Trackpads report pixels; a wheel reports eighths of a degree, 120 to a notch, which
    // scrolls as many 20-pixel lines as the system asks for.
    if (!event.pixelDelta().isNull())
        return -QPointF(event.pixelDelta());
    const qreal perNotch = QGuiApplication::styleHints()->wheelScrollLines() * 20.0;
    return -QPointF(event.angleDelta()) / 120.0 * perNotch;
}

bool MouseWheelHorizontalDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _list || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    WheelGesture* shared = _gesture;
    if (!shared) {
        if (!_warnedNoGesture)
            qCWarning(lcShell) << "no wheel gesture is registered: the list keeps its own wheel handling";
        _warnedNoGesture = true;
        return QObject::eventFilter(watched, event);
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF delta = scrollDelta(*wheel);
    const std::optional<ScrollPosition> position = positionOf(_list);
    if (shared->decide(shared->now(), delta, position)) {
        scrollBy(_list, delta.y());
        wheel->accept();
        return true;
    }
    if (shared->horizontalActive())
        // A horizontal gesture: the list's own wheel handling moves it.
        return false;
    // A vertical wheel the list cannot use goes on to the enclosing scrollables.
    wheel->ignore();
    return true;
}
