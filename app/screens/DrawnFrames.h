#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// Tells which of a window's frames show the items as they are now. The threaded renderer also
// presents frames of its own, for animations that run on its thread (a spinning progress
// indicator), without taking over what changed in the items: those frames still show the
// scene of the last synchronisation. `drawn` is sent, on the items' thread, once for every
// presented frame whose synchronisation with the items came after `active` turned true (or
// after the previous `drawn`); frames made without one are passed over.
//
//   DrawnFrames { window: page.Window.window; active: controller.awaitingFrame
//                 onDrawn: controller.onFrameDrawn() }
class DrawnFrames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit DrawnFrames(QObject* parent = nullptr);
    ~DrawnFrames() override;

    QQuickWindow* window() const { return _window; }
    void setWindow(QQuickWindow* window);
    bool active() const { return _active; }
    void setActive(bool active);

signals:
    void windowChanged();
    void activeChanged();
    void drawn();

private:
    // What the renderer's thread counts (the items' thread for a renderer without a thread of
    // its own). Shared with its connections, which may still run while this object goes.
    struct Counts {
        // Synchronisations with the items so far. The items' thread is blocked during each, so
        // what it reads counts every one that came before.
        std::atomic<quint64> syncs{0};
    };

    void _connect();
    void _disconnect();
    // On the items' thread: a frame showing synchronisation `sync` was presented.
    void _presented(quint64 sync);

    QPointer<QQuickWindow> _window;
    bool _active = false;
    std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
    // The last synchronisation that `drawn` was, or need not be, sent for.
    quint64 _seen = 0;
    QMetaObject::Connection _syncConnection;
    QMetaObject::Connection _swapConnection;
};
