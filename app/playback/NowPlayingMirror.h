#pragma once

#include <QObject>

class NowPlaying;
class PlayService;

// Shows the play service's current song in the frame (rail and playing bar), which does not
// know the playback room.
class NowPlayingMirror : public QObject {
    Q_OBJECT
public:
    NowPlayingMirror(PlayService& service, NowPlaying& nowPlaying, QObject* parent = nullptr);

private:
    void _mirror();

    PlayService& _service;
    NowPlaying& _nowPlaying;
};
