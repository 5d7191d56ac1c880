#pragma once

#include "api/bo/HomeModuleType.h"
#include "api/bo/JumpBo.h"
#include "api/bo/ModuleItemBo.h"

#include <QList>

// One section of the home page.
struct HomeModule {
    QList<ModuleItemBo> content;
    std::optional<QString> title;
    HomeModuleType type;
    // The section's "more" link: only a JSON object makes one; anything else gives nothing.
    std::optional<JumpBo> more;

    // An absent or null "type" fails. Throws JsonDecodeError.
    static HomeModule fromJson(const QJsonObject& json);

    bool operator==(const HomeModule& other) const {
        return content == other.content && title == other.title && type.value() == other.type.value() &&
               more == other.more;
    }
};
