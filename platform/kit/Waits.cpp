#include "kit/Waits.h"

#include <algorithm>

namespace kit {

Waits::Wait Waits::sleep(std::chrono::milliseconds duration) {
    return Wait(*this, [duration](Wait& wait) {
        auto* timer = new QTimer(wait._context.get());
        timer->setSingleShot(true);
        // Never early: a coarse timer may end a pause up to 5 % before its time.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, wait._context.get(), [&wait] { wait._finishLater(); });
        timer->start(duration);
    });
}

void Waits::close() {
    _closed = true;
    // Each resumed coroutine may start or end other waits here; take them one at a time.
    while (!_waiting.empty()) {
        Wait* wait = _waiting.front();
        _waiting.erase(_waiting.begin());
        wait->_finish(Outcome::closed);
    }
}

void Waits::_forget(Wait* wait) {
    _waiting.erase(std::remove(_waiting.begin(), _waiting.end(), wait), _waiting.end());
}

} // namespace kit
