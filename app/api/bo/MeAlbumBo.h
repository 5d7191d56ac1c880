#pragma once

#include "api/bo/AlbumBo.h"

#include <QList>

// One group of albums on the Me page.
struct MeAlbumBo {
    QList<AlbumBo> list;
    QString text; // group title
    // 0: albums the user created, 1: albums the user favourited; none: no per-album actions.
    std::optional<qint64> type;

    // Throws JsonDecodeError.
    static MeAlbumBo fromJson(const QJsonObject& json);

    bool operator==(const MeAlbumBo& other) const = default;
};
