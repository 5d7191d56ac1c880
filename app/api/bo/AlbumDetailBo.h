#pragma once

#include "api/bo/AlbumBo.h"
#include "api/bo/SongBo.h"

#include <QList>

// An album page: the album and its songs.
struct AlbumDetailBo {
    AlbumBo album;
    QList<SongBo> songs; // from the member "list"

    // Throws JsonDecodeError.
    static AlbumDetailBo fromJson(const QJsonObject& json);
    // What is not given is copied.
    AlbumDetailBo copyWith(std::optional<AlbumBo> album = std::nullopt,
                           std::optional<QList<SongBo>> songs = std::nullopt) const;

    bool operator==(const AlbumDetailBo& other) const = default;
};
