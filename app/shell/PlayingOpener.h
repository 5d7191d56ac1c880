#pragma once

// Opens the playing page. The frame's cover button needs it, but the page belongs to the
// screens above the shell: the screens implement it and the composition root registers it.
class PlayingOpener {
public:
    virtual ~PlayingOpener() = default;

    virtual void openPlaying() = 0;
};
