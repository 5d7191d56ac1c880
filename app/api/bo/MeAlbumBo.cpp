/*
 * Decodes one Me-page album group: a required list of albums, a required title and an optional
 * type.
 */
#include "api/bo/MeAlbumBo.h"

#include "api/bo/JsonRead.h"

MeAlbumBo MeAlbumBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    MeAlbumBo group;
    group.list = JsonRead::list<AlbumBo>(json, QLatin1String("list"), AlbumBo::fromJson);
    group.text = requiredText(json, QLatin1String("text"));
    // A fractional type is truncated, and null or absent gives nothing.
    group.type = optionalInt(json, QLatin1String("type"));
    return group;
}
