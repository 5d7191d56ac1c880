#pragma once

#include <QQuickItem>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Where a floating panel stands relative to the control that opened it: below it, its left
// edge on the control's, moved back into the window where it would stick out, and above the
// control when there is no room below (the playing bar sits at the window's bottom).
class PanelPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Positions in the control's coordinates.
    Q_INVOKABLE static qreal x(QQuickItem* control, qreal panelWidth);
    Q_INVOKABLE static qreal y(QQuickItem* control, qreal panelHeight);
};
