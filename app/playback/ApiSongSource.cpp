#include "playback/ApiSongSource.h"

#include "api/AlbumProvider.h"
#include "api/SongProvider.h"

ApiSongSource::ApiSongSource(SongProvider& songs, AlbumProvider& albums)
    : _songs(songs)
    , _albums(albums) {}

ApiSongSource::~ApiSongSource() = default;

QCoro::Task<std::optional<SongDetailBo>> ApiSongSource::detail(QString songId) {
    co_return co_await _songs.detail(std::move(songId));
}

QCoro::Task<std::optional<bool>> ApiSongSource::isLike(QString songId) {
    co_return co_await _songs.isLike(std::move(songId));
}

QCoro::Task<bool> ApiSongSource::setLike(QString songId, bool like) {
    const std::optional<QString> done = like ? co_await _albums.likeMusic(std::move(songId))
                                             : co_await _albums.unlikeMusic(std::move(songId));
    co_return done.has_value();
}
