#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the media engine is doing, as the play service reports it.
namespace PlayerStates {
Q_NAMESPACE
QML_NAMED_ELEMENT(PlayerState)

enum class PlayerState {
    stopped,   // nothing loaded: before the first song, or after a chosen song proved unplayable
    playing,   // the engine plays
    paused,    // the engine does not play
    completed, // the loaded song played to its end
};
Q_ENUM_NS(PlayerState)

} // namespace PlayerStates

using PlayerState = PlayerStates::PlayerState;
