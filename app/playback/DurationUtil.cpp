#include "playback/DurationUtil.h"

#include <cmath>

QString DurationUtil::mmss(std::chrono::microseconds duration) {
    // The minutes and seconds of the usual "h:mm:ss.ffffff" form; taken from the numbers rather
    // than from fixed character positions, so that ten hours and more still read right.
    const qint64 totalSeconds = std::max<qint64>(0, duration.count()) / 1'000'000;
    const qint64 minutes = (totalSeconds / 60) % 60;
    const qint64 seconds = totalSeconds % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

QString DurationUtil::mmssOf(double seconds) const {
    if (!std::isfinite(seconds))
        return mmss(std::chrono::microseconds(0));
    return mmss(std::chrono::microseconds(std::llround(std::trunc(seconds * 1e6))));
}
