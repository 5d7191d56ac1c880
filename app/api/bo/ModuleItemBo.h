#pragma once

#include "api/bo/JumpBo.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One item of a home section: a banner picture, a song, a singer, an album...
struct ModuleItemBo {
    std::optional<QString> photos;
    std::optional<QString> text;
    std::optional<QString> msg;
    // What a click does; absent or null: nothing.
    std::optional<JumpBo> data;

    // A "data" that is neither an object nor null fails. Throws JsonDecodeError.
    static ModuleItemBo fromJson(const QJsonObject& json);

    bool operator==(const ModuleItemBo& other) const = default;
};
