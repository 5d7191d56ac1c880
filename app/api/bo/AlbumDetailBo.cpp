/*
 * Decodes an album page from its "album" object and its "list" array. A failure inside either one
 * is reported with that member's name as a prefix.
 */
#include "api/bo/AlbumDetailBo.h"

#include "api/bo/JsonRead.h"

AlbumDetailBo AlbumDetailBo::fromJson(const QJsonObject& json) {
    AlbumDetailBo detail;
    detail.album = JsonRead::object(json, QLatin1String("album"), AlbumBo::fromJson);
    detail.songs = JsonRead::list<SongBo>(json, QLatin1String("list"), SongBo::fromJson);
    return detail;
}

AlbumDetailBo AlbumDetailBo::copyWith(std::optional<AlbumBo> newAlbum,
                                      std::optional<QList<SongBo>> newSongs) const {
    AlbumDetailBo copy;
    // A given value is moved in; when none is given, this page's own value is copied.
    copy.album = newAlbum ? std::move(*newAlbum) : album;
    copy.songs = newSongs ? std::move(*newSongs) : songs;
    return copy;
}
