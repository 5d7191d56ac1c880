/*
 * Decodes a singer whose id, photos and name are required texts and whose "resume" may be absent
 * or null.
 */
#include "api/bo/SingerBo.h"

#include "api/bo/JsonRead.h"

SingerBo SingerBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    SingerBo singer;
    singer.id = requiredText(json, QLatin1String("id"));
    singer.photos = requiredText(json, QLatin1String("photos"));
    singer.name = requiredText(json, QLatin1String("name"));
    singer.resume = optionalText(json, QLatin1String("resume"));
    return singer;
}
