#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How the queue is walked. The order of the members is the order the mode button cycles in.
namespace PlayModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(PlayMode)

enum class PlayMode {
    loop,   // queue order; after the last song the first
    single, // the same song again when it ends; next and previous walk the queue
    random, // a shuffled copy of the queue, wrapping around
};
Q_ENUM_NS(PlayMode)

} // namespace PlayModes

using PlayMode = PlayModes::PlayMode;

// The text a mode is stored under.
QString playModeText(PlayMode mode);
// The mode stored under `text`; nothing for an unknown text.
std::optional<PlayMode> playModeFromText(const QString& text);
// The next member of the cycle.
PlayMode nextPlayMode(PlayMode mode);
