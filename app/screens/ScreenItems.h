#pragma once

#include "api/bo/AlbumBo.h"
#include "api/bo/SingerBo.h"
#include "api/bo/SongBo.h"

#include <QList>
#include <QVariantMap>

// What the views draw of one business object: plain maps of texts, absent values as "".
namespace ScreenItems {

QVariantMap song(const SongBo& song);
QVariantMap album(const AlbumBo& album);
QVariantMap singer(const SingerBo& singer);

} // namespace ScreenItems
