#include "api/bo/SingerDetailBo.h"

#include "api/bo/JsonRead.h"

SingerDetailBo SingerDetailBo::fromJson(const QJsonObject& json) {
    SingerDetailBo detail;
    detail.singer = JsonRead::object(json, QLatin1String("singer"), SingerBo::fromJson);
    detail.list = JsonRead::list<SongBo>(json, QLatin1String("list"), SongBo::fromJson);
    return detail;
}
