#pragma once

#include "playback/SongSource.h"

#include <memory>

class SongProvider;
class AlbumProvider;

// The song operations of the service API.
class ApiSongSource : public SongSource {
public:
    ApiSongSource();
    ~ApiSongSource() override;

    QCoro::Task<std::optional<SongDetailBo>> detail(QString songId) override;
    QCoro::Task<std::optional<bool>> isLike(QString songId) override;
    QCoro::Task<bool> setLike(QString songId, bool like) override;

private:
    std::unique_ptr<SongProvider> _songs;
    std::unique_ptr<AlbumProvider> _albums;
};
