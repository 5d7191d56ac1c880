#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace mediasession {

// One entry of what is playing, as the system shows it.
struct MediaItem {
    QString id;
    QString title;
    QString artist;
    QUrl artUri;
    std::optional<std::chrono::microseconds> duration;
    bool playable = true;

    bool operator==(const MediaItem& other) const = default;
};

enum class MediaAction { skipToPrevious, pause, stop, play, skipToNext, seek, seekForward, seekBackward };

struct MediaControl {
    MediaAction action;
    QString label;
    bool operator==(const MediaControl& other) const = default;
};

enum class ProcessingState { idle, loading, buffering, ready, completed, error };

// What the player is doing, as published at `updateTime`; the position moves on from there
// while `playing` is true.
struct PlaybackState {
    QList<MediaControl> controls;
    QList<MediaAction> systemActions;
    QList<int> compactActionIndices;
    ProcessingState processingState = ProcessingState::idle;
    bool playing = false;
    std::chrono::microseconds updatePosition{0};
    QDateTime updateTime = QDateTime::currentDateTimeUtc();

    // The position now: the published one plus the time spent playing since.
    std::chrono::microseconds currentPosition(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    bool operator==(const PlaybackState& other) const = default;
};

} // namespace mediasession
