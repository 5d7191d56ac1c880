#pragma once

#include <QObject>
#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <optional>

// The wheel gesture of a run, shared by every MouseWheelHorizontalDispatcher: a swipe that
// moves from one list to the next is still the same gesture. The root registers one
// (services::registerShell); the dispatchers the views make get it from their engine.
//
// `recordTime` is the time, in milliseconds since the epoch, of the last wheel event any
// dispatcher saw (the current time when it is read before the first one); `horizontalActive`
// tells that a horizontal wheel or trackpad gesture is in progress.
class WheelGesture : public QObject {
    Q_OBJECT
public:
    // Events further apart than this start a new gesture.
    static constexpr qint64 gestureGapMs = 500;

    // Where a list stands along its axis.
    struct ScrollPosition {
        qreal pixels = 0;
        qreal min = 0;
        qreal max = 0;
    };

    // Milliseconds since the epoch; tests hand in their own.
    using Clock = std::function<qint64()>;

    explicit WheelGesture(Clock clock = {}, QObject* parent = nullptr);
    WheelGesture(const WheelGesture&) = delete;
    WheelGesture& operator=(const WheelGesture&) = delete;

    qint64 now() const;
    qint64 recordTime();
    bool horizontalActive() const { return _horizontalActive; }

    // One scroll event at `now`: `delta` in pixels, positive y moving towards the list's end;
    // `position` is the list's, or nothing when it has no scroll position. Updates the gesture
    // and tells whether the list takes the event.
    bool decide(qint64 now, QPointF delta, const std::optional<ScrollPosition>& position);

private:
    Clock _clock;
    std::optional<qint64> _recordTime;
    bool _horizontalActive = false;
};
