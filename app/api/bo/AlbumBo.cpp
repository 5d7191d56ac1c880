/*
 * Decodes an album member by member, so that the first member that breaks its rule aborts the
 * decode. Six members are required texts, four are optional texts, and "ids" is kept as any JSON
 * value.
 */
#include "api/bo/AlbumBo.h"

#include "api/bo/JsonRead.h"

AlbumBo AlbumBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    AlbumBo album;
    album.id = requiredText(json, QLatin1String("id"));
    album.type = requiredText(json, QLatin1String("type"));
    // "ids" may come back as a text, a number or null; idsText() turns it into text only when it
    // is used.
    album.ids = any(json, QLatin1String("ids"));
    album.userid = requiredText(json, QLatin1String("userid"));
    album.fnum = requiredText(json, QLatin1String("fnum"));
    album.photos = requiredText(json, QLatin1String("photos"));
    album.shareurl = optionalText(json, QLatin1String("shareurl"));
    album.resume = optionalText(json, QLatin1String("resume"));
    album.isfavorite = optionalText(json, QLatin1String("isfavorite"));
    album.name = optionalText(json, QLatin1String("name"));
    return album;
}

QString AlbumBo::idsText() const {
    return JsonRead::anyText(ids);
}

// Every other member is copied unchanged, so the result keeps its id, ids and photos.
AlbumBo AlbumBo::copyWith(const QString& newFnum, const std::optional<QString>& newIsfavorite) const {
    AlbumBo copy = *this;
    copy.fnum = newFnum;
    copy.isfavorite = newIsfavorite;
    return copy;
}
