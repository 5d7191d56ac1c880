#pragma once

#include "api/bo/AlbumBo.h"
#include "api/bo/SingerBo.h"
#include "api/bo/SongBo.h"
#include "api/bo/VipRecordBo.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// What the list views draw of the business objects: plain maps of texts, absent values as "".
namespace ScreenItems {

QVariantMap song(const SongBo& song);
QVariantMap album(const AlbumBo& album);
QVariantMap singer(const SingerBo& singer);
QVariantMap vipRecord(const VipRecordBo& record);

template <class T, class ToMap> QVariantList list(const QList<T>& items, ToMap toMap) {
    QVariantList result;
    result.reserve(items.size());
    for (const T& item : items)
        result.append(toMap(item));
    return result;
}

} // namespace ScreenItems
