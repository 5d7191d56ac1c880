#include "playback/NowPlayingMirror.h"

#include "playback/PlayService.h"
#include "base/NowPlaying.h"

NowPlayingMirror::NowPlayingMirror(PlayService& service, NowPlaying& nowPlaying, QObject* parent)
    : QObject(parent)
    , _service(service)
    , _nowPlaying(nowPlaying) {
    connect(&_service, &PlayService::currentSongChanged, this, &NowPlayingMirror::_mirror);
    _mirror();
}

void NowPlayingMirror::_mirror() {
    const SongDetailBo& song = *_service.currentSong();
    if (song.id.isEmpty())
        _nowPlaying.clear();
    else
        _nowPlaying.set(song.id, song.name, song.sn, song.photos.value_or(QString()));
}
