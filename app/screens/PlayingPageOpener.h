#pragma once

#include "screens/Playing.h"
#include "shell/PlayingOpener.h"

// The frame's cover button opens the playing page.
class PlayingPageOpener final : public PlayingOpener {
public:
    explicit PlayingPageOpener(Playing& playing)
        : _playing(playing) {}

    void openPlaying() override { _playing.show(); }

private:
    Playing& _playing;
};
