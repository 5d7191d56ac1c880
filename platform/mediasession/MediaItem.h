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

// What the player does at the end of an item, and in which order it walks the queue.
enum class RepeatMode { none, one, all };
enum class ShuffleMode { none, all };

// How the player plays, beside what it plays: the desktop shows these and may change them.
struct PlaybackOptions {
    double volume = 1.0; // 0 to 1
    RepeatMode repeatMode = RepeatMode::none;
    ShuffleMode shuffleMode = ShuffleMode::none;

    bool operator==(const PlaybackOptions& other) const = default;
};

// What the player is doing, as published at `updateTime`; the position moves on from there
// while `playing` is true and the item is neither loading nor buffering.
struct PlaybackState {
    QList<MediaControl> controls;
    QList<MediaAction> systemActions;
    QList<int> compactActionIndices;
    ProcessingState processingState = ProcessingState::idle;
    bool playing = false;
    std::chrono::microseconds updatePosition{0};
    QDateTime updateTime = QDateTime::currentDateTimeUtc();

    // The position now: the published one plus the time spent playing since, never past `end`
    // when that is given.
    std::chrono::microseconds currentPosition(const QDateTime& now = QDateTime::currentDateTimeUtc(),
                                              std::optional<std::chrono::microseconds> end = {}) const;
    // Whether the position moves on by itself.
    bool advancing() const;

    bool operator==(const PlaybackState& other) const = default;
};

} // namespace mediasession
