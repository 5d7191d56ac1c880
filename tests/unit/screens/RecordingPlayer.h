#pragma once

#include "PlaybackFakes.h"

#include "playback/PlayService.h"

#include <QStringList>

#include <memory>

// A play service without an engine whose song source records every song it is asked for: a
// song the service does not queue yet is asked for as it is played, so that list is what the
// screens asked to play.
class RecordingPlayer {
public:
    RecordingPlayer()
        : _songs(std::make_shared<FakeSongSource>())
        , _service(dependencies(_songs)) {}

    PlayService& service() { return _service; }
    // The songs asked for, oldest first.
    QStringList& played() { return _songs->detailRequests; }

private:
    static PlayService::Dependencies dependencies(std::shared_ptr<SongSource> songs) {
        PlayService::Dependencies deps;
        deps.songs = std::move(songs);
        return deps;
    }

    std::shared_ptr<FakeSongSource> _songs;
    PlayService _service;
};
