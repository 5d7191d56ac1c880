#pragma once

#include "playback/SongSource.h"

class SongProvider;
class AlbumProvider;

// The song operations of the service API, through the run's providers.
class ApiSongSource : public SongSource {
public:
    ApiSongSource(SongProvider& songs, AlbumProvider& albums);
    ~ApiSongSource() override;

    QCoro::Task<std::optional<SongDetailBo>> detail(QString songId) override;
    QCoro::Task<std::optional<bool>> isLike(QString songId) override;
    QCoro::Task<bool> setLike(QString songId, bool like) override;

private:
    SongProvider& _songs;
    AlbumProvider& _albums;
};
