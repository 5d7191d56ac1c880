#pragma once

#include "api/bo/SingerBo.h"
#include "api/bo/SongBo.h"

#include <QList>

// A search result: songs and singers.
struct SearchBo {
    QList<SongBo> list;
    QList<SingerBo> singer;

    // Throws JsonDecodeError.
    static SearchBo fromJson(const QJsonObject& json);

    bool operator==(const SearchBo& other) const = default;
};
