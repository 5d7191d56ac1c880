#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/SongBo.h"
#include "api/bo/SongDetailBo.h"

// Songs: the playable detail, downloads, likes, sharing, new songs.
class SongProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    // True exactly for "/download/getPath".
    bool needForceLogin(const QString& path) const override;

    // The playable song. Silent: a failure is logged and gives nothing, without dialog or toast.
    QCoro::Task<std::optional<SongDetailBo>> detail(QString songId);
    // The song to download; asks for a sign-in first.
    QCoro::Task<std::optional<SongDetailBo>> download(QString songId);
    // Whether the signed-in user likes the song. Silent like detail().
    QCoro::Task<std::optional<bool>> isLike(QString songId);
    // The address that shares the song.
    QCoro::Task<std::optional<QString>> share(QString songId);
    QCoro::Task<std::optional<QList<SongBo>>> newSongs();
};
