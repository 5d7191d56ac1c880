#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

class QQuickItem;
class QQuickWindow;

// Where the named items of a window are on the screen, for programs that drive the application
// from outside (the end-to-end tests). Silent and inert unless the logging category
// "tavelo.probe" is turned on for debug messages: then, a moment after the window has drawn a
// frame, it writes every visible item that has an object name as
//   probe: item NAME X Y WIDTH HEIGHT
// in screen coordinates, between "probe: begin N" and "probe: end N" lines, whenever that list
// differs from the last one written. It never asks for a frame itself.
class SceneProbe : public QObject {
    Q_OBJECT
public:
    explicit SceneProbe(QQuickWindow& window);

private:
    void _write();
    void _collect(QQuickItem* item, QRectF clip, QStringList& lines) const;

    QQuickWindow& _window;
    QTimer _settle;
    QString _last;
    int _count = 0;
};
