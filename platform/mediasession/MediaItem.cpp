#include "mediasession/MediaItem.h"

#include <algorithm>

namespace mediasession {

bool PlaybackState::advancing() const {
    // While the item loads or waits for data the engine's clock stands still, whatever the
    // playing flag says.
    return playing && processingState != ProcessingState::loading &&
           processingState != ProcessingState::buffering;
}

std::chrono::microseconds PlaybackState::currentPosition(const QDateTime& now,
                                                         std::optional<std::chrono::microseconds> end) const {
    if (!advancing())
        return updatePosition;
    const qint64 elapsedMs = std::max<qint64>(0, updateTime.msecsTo(now));
    const std::chrono::microseconds position = updatePosition + std::chrono::milliseconds(elapsedMs);
    return end ? std::min(position, std::max(*end, updatePosition)) : position;
}

} // namespace mediasession
