#include "screens/ScreenItems.h"

namespace ScreenItems {

QVariantMap song(const SongBo& song) {
    return {{QStringLiteral("id"), song.id},
            {QStringLiteral("name"), song.name},
            {QStringLiteral("sn"), song.sn},
            {QStringLiteral("vip"), song.vip.value_or(false)},
            {QStringLiteral("photos"), song.photos.value_or(QString())}};
}

QVariantMap album(const AlbumBo& album) {
    return {{QStringLiteral("id"), album.id},
            {QStringLiteral("name"), album.name.value_or(QString())},
            {QStringLiteral("resume"), album.resume.value_or(QString())},
            {QStringLiteral("photos"), album.photos}};
}

QVariantMap singer(const SingerBo& singer) {
    return {{QStringLiteral("id"), singer.id},
            {QStringLiteral("name"), singer.name},
            {QStringLiteral("resume"), singer.resume.value_or(QString())},
            {QStringLiteral("hasResume"), singer.resume.has_value()},
            {QStringLiteral("photos"), singer.photos}};
}

} // namespace ScreenItems
