#pragma once

#include "api/bo/SingerBo.h"
#include "api/bo/SongBo.h"

#include <QList>

// A singer page: the singer and their songs.
struct SingerDetailBo {
    SingerBo singer;
    QList<SongBo> list;

    // Throws JsonDecodeError.
    static SingerDetailBo fromJson(const QJsonObject& json);

    bool operator==(const SingerDetailBo& other) const = default;
};
