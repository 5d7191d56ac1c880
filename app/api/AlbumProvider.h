#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/AlbumBo.h"
#include "api/bo/AlbumDetailBo.h"
#include "api/bo/MeAlbumBo.h"

// Albums, favourites, likes and the user's own albums.
class AlbumProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    // True exactly for adding and removing songs, creating an album, un-liking and the user's
    // album lists.
    bool needForceLogin(const QString& path) const override;

    QCoro::Task<std::optional<AlbumDetailBo>> album(QString albumId);
    QCoro::Task<std::optional<QList<AlbumBo>>> albumsGroup(QString groupId);
    // The albums the user created.
    QCoro::Task<std::optional<QList<AlbumBo>>> createdAlbum();
    QCoro::Task<std::optional<QList<MeAlbumBo>>> userAlbum();
    // The operations below complete with an empty text on success.
    QCoro::Task<std::optional<QString>> favorite(QString albumId);
    QCoro::Task<std::optional<QString>> unFavorite(QString albumId);
    QCoro::Task<std::optional<QString>> removeMusic(QString albumId, QString songId);
    QCoro::Task<std::optional<QString>> deleteCreated(QString albumId);
    QCoro::Task<std::optional<QString>> addMusic(QString albumId, QString songId);
    // Completes with the new album's id.
    QCoro::Task<std::optional<QString>> addAlbum(QString name);
    // The service keeps the liked songs as the album "2".
    QCoro::Task<std::optional<QString>> likeMusic(QString songId);
    QCoro::Task<std::optional<QString>> unlikeMusic(QString songId);

    static inline const QString likedAlbumId = QStringLiteral("2");
};
