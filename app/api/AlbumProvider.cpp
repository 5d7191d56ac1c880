#include "api/AlbumProvider.h"

#include "api/ReplyDecoders.h"

#include <QSet>

namespace {

OrderedJson songAndAlbum(const QString& songId, const QString& albumId) {
    // The service reads "songid" before "albumid".
    return OrderedJson{{QStringLiteral("songid"), songId}, {QStringLiteral("albumid"), albumId}};
}

} // namespace

bool AlbumProvider::needForceLogin(const QString& path) const {
    static const QSet<QString> paths{
        QStringLiteral("/Palbum/addAlbum"),     QStringLiteral("/Palbum/removeLikeAlbum"),
        QStringLiteral("/Palbum/addmusic"),     QStringLiteral("/Palbum/deleteAlbumMusic"),
        QStringLiteral("/PAlbum/getUserAlbum"), QStringLiteral("/Palbum/getAlbumList"),
    };
    return paths.contains(path);
}

QCoro::Task<std::optional<AlbumDetailBo>> AlbumProvider::album(QString albumId) {
    return postModel(AlbumDetailBo::fromJson, QStringLiteral("/PcAlbumSong/getSongList"),
                     {.body = OrderedJson{{QStringLiteral("id"), albumId}}});
}

QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::albumsGroup(QString groupId) {
    return postModel([](const QJsonObject& reply) { return parseList<AlbumBo>(reply, AlbumBo::fromJson); },
                     QStringLiteral("/Pcalbumsong/albumlist"),
                     {.body = OrderedJson{{QStringLiteral("groupid"), groupId}}});
}

QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::createdAlbum() {
    return postModel([](const QJsonObject& reply) { return parseList<AlbumBo>(reply, AlbumBo::fromJson); },
                     QStringLiteral("/Palbum/getAlbumList"));
}

QCoro::Task<std::optional<QList<MeAlbumBo>>> AlbumProvider::userAlbum() {
    return postModel(
        [](const QJsonObject& reply) { return parseList<MeAlbumBo>(reply, MeAlbumBo::fromJson); },
        QStringLiteral("/PAlbum/getUserAlbum"));
}

QCoro::Task<std::optional<QString>> AlbumProvider::favorite(QString albumId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/palbum/favoriteAlbum"),
                     {.body = OrderedJson{{QStringLiteral("albumid"), albumId}}});
}

QCoro::Task<std::optional<QString>> AlbumProvider::unFavorite(QString albumId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/palbum/deleteFavoriteAlbum"),
                     {.body = OrderedJson{{QStringLiteral("albumid"), albumId}}});
}

QCoro::Task<std::optional<QString>> AlbumProvider::removeMusic(QString albumId, QString songId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/Palbum/deleteAlbumMusic"),
                     {.body = songAndAlbum(songId, albumId)});
}

QCoro::Task<std::optional<QString>> AlbumProvider::deleteCreated(QString albumId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/palbum/deleteAlbum"),
                     {.body = OrderedJson{{QStringLiteral("albumid"), albumId}}});
}

QCoro::Task<std::optional<QString>> AlbumProvider::addMusic(QString albumId, QString songId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/Palbum/addmusic"),
                     {.body = songAndAlbum(songId, albumId)});
}

QCoro::Task<std::optional<QString>> AlbumProvider::addAlbum(QString name) {
    return postModel(ReplyDecoders::albumNum, QStringLiteral("/Palbum/addAlbum"),
                     {.body = OrderedJson{{QStringLiteral("name"), name}}});
}

QCoro::Task<std::optional<QString>> AlbumProvider::likeMusic(QString songId) {
    return addMusic(likedAlbumId, std::move(songId));
}

QCoro::Task<std::optional<QString>> AlbumProvider::unlikeMusic(QString songId) {
    return postModel(ReplyDecoders::emptyText, QStringLiteral("/Palbum/removeLikeAlbum"),
                     {.body = OrderedJson{{QStringLiteral("songid"), songId}}});
}
