#include "api/bo/VersionBo.h"

#include "api/bo/JsonRead.h"

VersionBo VersionBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    VersionBo version;
    version.type = requiredInt(json, QLatin1String("type"));
    version.web = optionalText(json, QLatin1String("web"));
    version.text = optionalText(json, QLatin1String("text"));
    return version;
}
