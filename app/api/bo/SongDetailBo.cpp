#include "api/bo/SongDetailBo.h"

#include "api/bo/JsonRead.h"

SongDetailBo SongDetailBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    SongDetailBo song;
    song.id = requiredText(json, QLatin1String("id"));
    song.ids = any(json, QLatin1String("ids"));
    song.name = requiredText(json, QLatin1String("name"));
    song.sn = requiredText(json, QLatin1String("sn"));
    song.photos = optionalText(json, QLatin1String("photos"));
    song.path = optionalText(json, QLatin1String("path"));
    song.lrc = optionalText(json, QLatin1String("lrc"));
    song.listingpay = optionalInt(json, QLatin1String("listingpay"));
    return song;
}

SongDetailBo SongDetailBo::fromSong(const SongBo& song) {
    return fromJson(song.toJson().toObject());
}
