#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "shell/WheelGesture.h"

#include <optional>

// Turns a vertical mouse wheel over a sideways list into sideways scrolling, and hands the
// wheel back to the page once the list is at the end it is moving towards. Horizontal
// gestures (trackpads, tilting wheels) stay with the list's own handling for as long as their
// events keep coming less than 500 ms apart.
//
//   MouseWheelHorizontalDispatcher { list: strip }
//
// The gesture is the run's WheelGesture, shared by every dispatcher: a swipe that moves from
// one list to the next is still the same gesture. A dispatcher the engine builds takes the
// engine's WheelGesture singleton; one made in C++ is handed its gesture. It is held weakly:
// without one (or once the run has closed it) the dispatcher leaves every event to the list.
class MouseWheelHorizontalDispatcher : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The list (a Flickable or ListView); its contentX is its scroll position.
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)

public:
    using ScrollPosition = WheelGesture::ScrollPosition;

    explicit MouseWheelHorizontalDispatcher(QObject* parent = nullptr);
    ~MouseWheelHorizontalDispatcher() override;

    QQuickItem* list() const { return _list; }
    void setList(QQuickItem* list);

    // The list's position, or nothing when it has no scroll position.
    static std::optional<ScrollPosition> positionOf(const QObject* list);
    // Scrolls by `dy` within the list's limits.
    static void scrollBy(QObject* list, qreal dy);
    // A wheel event's delta in pixels, positive y towards the end.
    static QPointF scrollDelta(const class QWheelEvent& event);

    // The shared gesture; nullptr when there is none.
    WheelGesture* gesture() const { return _gesture; }
    void setGesture(WheelGesture* gesture) { _gesture = gesture; }

    void classBegin() override;
    void componentComplete() override {}

signals:
    void listChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> _list;
    QPointer<WheelGesture> _gesture;
    bool _warnedNoGesture = false;
};
