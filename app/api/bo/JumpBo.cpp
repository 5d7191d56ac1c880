/*
 * Decodes a jump target in which every member is an optional text. Absent or null members give
 * nothing, but a number or an object in any member fails the whole jump.
 */
#include "api/bo/JumpBo.h"

#include "api/bo/JsonRead.h"

JumpBo JumpBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    JumpBo jump;
    // The members are read one after another, and the first member that breaks the text rule stops
    // the decode.
    jump.newsong = optionalText(json, QLatin1String("newsong"));
    jump.singer = optionalText(json, QLatin1String("singer"));
    jump.vip = optionalText(json, QLatin1String("vip"));
    jump.groupid = optionalText(json, QLatin1String("groupid"));
    jump.albumid = optionalText(json, QLatin1String("albumid"));
    jump.singerid = optionalText(json, QLatin1String("singerid"));
    jump.songid = optionalText(json, QLatin1String("songid"));
    jump.songIds = optionalText(json, QLatin1String("songIds"));
    jump.weburl = optionalText(json, QLatin1String("weburl"));
    jump.url = optionalText(json, QLatin1String("url"));
    return jump;
}
