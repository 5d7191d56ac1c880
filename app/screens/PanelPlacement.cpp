#include "screens/PanelPlacement.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

qreal PanelPlacement::x(QQuickItem* control, qreal panelWidth) {
    if (!control || !control->window())
        return 0;
    const qreal windowWidth = control->window()->width();
    const qreal left = control->mapToScene(QPointF(0, 0)).x();
    const qreal placed = std::clamp(left, 0.0, std::max(0.0, windowWidth - panelWidth));
    return placed - left;
}

qreal PanelPlacement::y(QQuickItem* control, qreal panelHeight) {
    if (!control || !control->window())
        return control ? control->height() : 0;
    const qreal windowHeight = control->window()->height();
    const qreal top = control->mapToScene(QPointF(0, 0)).y();
    if (top + control->height() + panelHeight <= windowHeight)
        return control->height();
    if (top - panelHeight >= 0)
        return -panelHeight;
    return std::max(0.0, windowHeight - panelHeight) - top;
}
