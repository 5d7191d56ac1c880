#include "mediasession/MediaItem.h"

namespace mediasession {

std::chrono::microseconds PlaybackState::currentPosition(const QDateTime& now) const {
    if (!playing)
        return updatePosition;
    const qint64 elapsedMs = std::max<qint64>(0, updateTime.msecsTo(now));
    return updatePosition + std::chrono::milliseconds(elapsedMs);
}

} // namespace mediasession
