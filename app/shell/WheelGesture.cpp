#include "shell/WheelGesture.h"

#include <QDateTime>

WheelGesture::WheelGesture(Clock clock, QObject* parent)
    : QObject(parent)
    , _clock(std::move(clock)) {}

qint64 WheelGesture::now() const {
    return _clock ? _clock() : QDateTime::currentMSecsSinceEpoch();
}

qint64 WheelGesture::recordTime() {
    if (!_recordTime)
        _recordTime = now();
    return *_recordTime;
}

bool WheelGesture::decide(qint64 now, QPointF delta, const std::optional<ScrollPosition>& position) {
    if (now - recordTime() > gestureGapMs)
        _horizontalActive = false;
    if (!_horizontalActive)
        _horizontalActive = delta.x() != 0;

    bool claim = false;
    if (!_horizontalActive) {
        if (!position) {
            claim = true;
        } else {
            const bool atStart = position->pixels <= position->min;
            const bool atEnd = position->pixels >= position->max;
            if (atStart && atEnd)
                // Nothing to scroll: only a wheel that moves nowhere is the list's.
                claim = delta.y() == 0;
            else if (atStart)
                claim = delta.y() >= 0;
            else if (atEnd)
                claim = delta.y() <= 0;
            else
                claim = true;
        }
    }
    _recordTime = now;
    return claim;
}
