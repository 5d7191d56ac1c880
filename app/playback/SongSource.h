#pragma once

#include "api/bo/SongDetailBo.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The service operations the play service needs.
class SongSource {
public:
    virtual ~SongSource() = default;
    // The playable detail of a song. Silent: any failure is "nothing".
    virtual QCoro::Task<std::optional<SongDetailBo>> detail(QString songId) = 0;
    // Whether the signed-in user likes the song; nothing when the request failed.
    virtual QCoro::Task<std::optional<bool>> isLike(QString songId) = 0;
    // Likes (true) or stops liking (false) the song; the request tells the user of its own
    // failures. True when the service accepted it.
    virtual QCoro::Task<bool> setLike(QString songId, bool like) = 0;
};
