#pragma once

#include "api/bo/MeAlbumBo.h"
#include "api/bo/UserBo.h"

#include <QList>

// The Me page's data, put together by the client from two replies; never decoded as one.
struct MeBo {
    UserBo user;
    QList<MeAlbumBo> list;

    bool operator==(const MeBo& other) const = default;
};
