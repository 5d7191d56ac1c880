/*
 * Decodes one home section: its items, an optional title, a required type and an optional "more"
 * link.
 */
#include "api/bo/HomeModule.h"

#include "api/bo/JsonRead.h"

HomeModule HomeModule::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    HomeModule module;
    module.content = list<ModuleItemBo>(json, QLatin1String("content"), ModuleItemBo::fromJson);
    module.title = optionalText(json, QLatin1String("title"));
    const QJsonValue type = json.value(QLatin1String("type"));
    // Checked here because HomeModuleType::fromJson would quietly turn a missing type into
    // unknown.
    if (type.isNull() || type.isUndefined())
        fail(QLatin1String("type"), "a module type", type);
    module.type = HomeModuleType::fromJson(type);
    // A "more" that is a text or a number is dropped instead of failing the section.
    if (json.value(QLatin1String("more")).isObject())
        module.more = object(json, QLatin1String("more"), JumpBo::fromJson);
    return module;
}
