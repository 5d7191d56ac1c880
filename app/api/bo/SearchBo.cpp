/*
 * Decodes a search reply; both arrays must be present, even when they are empty.
 */
#include "api/bo/SearchBo.h"

#include "api/bo/JsonRead.h"

SearchBo SearchBo::fromJson(const QJsonObject& json) {
    SearchBo result;
    result.list = JsonRead::list<SongBo>(json, QLatin1String("list"), SongBo::fromJson);
    // An absent "singer" array fails the whole search, not just the singers.
    result.singer = JsonRead::list<SingerBo>(json, QLatin1String("singer"), SingerBo::fromJson);
    return result;
}
