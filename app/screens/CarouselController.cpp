#include "screens/CarouselController.h"

CarouselController::CarouselController(QObject* parent)
    : QObject(parent) {
    _timer.setInterval(autoplayMs);
    connect(&_timer, &QTimer::timeout, this, &CarouselController::next);
}

void CarouselController::setCount(int count) {
    count = std::max(0, count);
    if (count == _count)
        return;
    _count = count;
    emit countChanged();
    if (_currentIndex >= _count)
        _setCurrent(0, _moveDuration);
    _updateTimer();
}

void CarouselController::setHeld(bool held) {
    if (held == _held)
        return;
    _held = held;
    emit heldChanged();
    _updateTimer();
}

void CarouselController::setShown(bool shown) {
    if (shown == _shown)
        return;
    _shown = shown;
    emit shownChanged();
    _updateTimer();
}

void CarouselController::setAutoplayInterval(int ms) {
    if (ms == _timer.interval())
        return;
    _timer.setInterval(ms);
    emit autoplayIntervalChanged();
}

void CarouselController::_updateTimer() {
    const bool run = _count > 1 && !_held && _shown;
    if (run == _timer.isActive())
        return;
    // Letting go (or coming back into sight) starts a full interval: the banner the user chose
    // stays for a while.
    if (run)
        _timer.start();
    else
        _timer.stop();
    emit autoplayingChanged();
}

void CarouselController::_setCurrent(int index, int duration) {
    if (duration != _moveDuration) {
        _moveDuration = duration;
        emit moveDurationChanged();
    }
    if (index == _currentIndex)
        return;
    _currentIndex = index;
    emit currentIndexChanged();
}

void CarouselController::next() {
    if (_count < 2)
        return;
    _setCurrent((_currentIndex + 1) % _count, autoplayMoveMs);
}

void CarouselController::goTo(int index) {
    if (index < 0 || index >= _count)
        return;
    _setCurrent(index, dotMoveMs);
}

void CarouselController::onPageChanged(int index) {
    if (index < 0 || index >= _count)
        return;
    _setCurrent(index, _moveDuration);
}
