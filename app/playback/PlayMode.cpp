#include "playback/PlayMode.h"

QString playModeText(PlayMode mode) {
    switch (mode) {
    case PlayMode::loop:
        return QStringLiteral("loop");
    case PlayMode::single:
        return QStringLiteral("single");
    case PlayMode::random:
        return QStringLiteral("random");
    }
    return QStringLiteral("loop");
}

std::optional<PlayMode> playModeFromText(const QString& text) {
    for (PlayMode mode : {PlayMode::loop, PlayMode::single, PlayMode::random}) {
        if (playModeText(mode) == text)
            return mode;
    }
    return std::nullopt;
}

PlayMode nextPlayMode(PlayMode mode) {
    switch (mode) {
    case PlayMode::loop:
        return PlayMode::single;
    case PlayMode::single:
        return PlayMode::random;
    case PlayMode::random:
        return PlayMode::loop;
    }
    return PlayMode::loop;
}
