#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Turns a vertical mouse wheel over a sideways list into sideways scrolling, and hands the
// wheel back to the page once the list is at the end it is moving towards. Horizontal
// gestures (trackpads, tilting wheels) stay with the list's own handling for as long as their
// events keep coming less than 500 ms apart.
//
//   MouseWheelHorizontalDispatcher { list: strip }
//
// The gesture state is shared by every dispatcher: a swipe that moves from one list to the
// next is still the same gesture.
class MouseWheelHorizontalDispatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The list (a Flickable or ListView); its contentX is its scroll position.
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)

public:
    static constexpr qint64 gestureGapMs = 500;

    // Where a list stands along its axis.
    struct ScrollPosition {
        qreal pixels = 0;
        qreal min = 0;
        qreal max = 0;
    };

    explicit MouseWheelHorizontalDispatcher(QObject* parent = nullptr);
    ~MouseWheelHorizontalDispatcher() override;

    QQuickItem* list() const { return _list; }
    void setList(QQuickItem* list);

    // One scroll event: `delta` in pixels, positive y moving towards the list's end. Updates
    // the shared gesture state and tells whether the list takes the event.
    static bool decide(qint64 now, QPointF delta, const std::optional<ScrollPosition>& position);
    // The list's position, or nothing when it has no scroll position.
    static std::optional<ScrollPosition> positionOf(const QObject* list);
    // Scrolls by `dy` within the list's limits.
    static void scrollBy(QObject* list, qreal dy);
    // A wheel event's delta in pixels, positive y towards the end.
    static QPointF scrollDelta(const class QWheelEvent& event);

    static qint64 recordTime();
    static bool horizontalActive();
    // Tests: their own clock and a fresh gesture state.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    static void resetShared();

signals:
    void listChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> _list;
};
