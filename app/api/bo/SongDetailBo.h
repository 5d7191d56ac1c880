#pragma once

#include "api/bo/SongBo.h"

// A playable song: a song with its audio address, lyrics and listening restriction.
struct SongDetailBo : SongBo {
    std::optional<QString> path; // audio address
    std::optional<QString> lrc;  // time-stamped lyrics
    // 1: only members may hear the whole song.
    std::optional<qint64> listingpay;

    // Reads no "vip": a detail from the service never has one. Throws JsonDecodeError.
    static SongDetailBo fromJson(const QJsonObject& json);
    // The detail a list entry stands for until the service's own arrives: the song encoded and
    // read back, so it keeps id, ids, name, sn and photos and has no vip, path, lrc or listingpay.
    static SongDetailBo fromSong(const SongBo& song);

    bool operator==(const SongDetailBo& other) const = default;
};
