/*
 * Decodes one home item: three optional texts and an optional jump.
 */
#include "api/bo/ModuleItemBo.h"

#include "api/bo/JsonRead.h"

ModuleItemBo ModuleItemBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    ModuleItemBo item;
    item.photos = optionalText(json, QLatin1String("photos"));
    item.text = optionalText(json, QLatin1String("text"));
    item.msg = optionalText(json, QLatin1String("msg"));
    const QJsonValue data = json.value(QLatin1String("data"));
    // Only absent or null is skipped; a text or a number falls into object(), which fails with
    // "expected an object".
    if (!data.isNull() && !data.isUndefined())
        item.data = object(json, QLatin1String("data"), JumpBo::fromJson);
    return item;
}
