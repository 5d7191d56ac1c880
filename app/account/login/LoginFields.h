#pragma once

#include "api/bo/UserBo.h"

#include <QString>

#include <optional>

// What the login socket hands over is kept (the user id and avatar in the settings, the token
// in the keychain) and drawn: each field is checked before anything takes it, and a message
// with a field out of shape is dropped like any other broken message.
namespace LoginFields {

// A user id is a number as the service writes it: only digits, no longer than a 64-bit one.
inline constexpr qsizetype maxUserIdDigits = 20;
inline constexpr qsizetype maxNameLength = 200;
inline constexpr qsizetype maxAddressLength = 2048;
inline constexpr qsizetype maxTokenLength = 4096;

// Why the scanning user cannot be taken, or nothing when it can.
std::optional<QString> userFault(const UserBo& user);
// Why a session token cannot be kept, or nothing when it can.
std::optional<QString> tokenFault(const QString& token);

} // namespace LoginFields
