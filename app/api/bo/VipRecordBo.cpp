#include "api/bo/VipRecordBo.h"

#include "api/bo/JsonRead.h"

VipRecordBo VipRecordBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    VipRecordBo record;
    record.id = requiredText(json, QLatin1String("id"));
    record.name = requiredText(json, QLatin1String("name"));
    record.now = requiredInt(json, QLatin1String("now"));
    return record;
}
