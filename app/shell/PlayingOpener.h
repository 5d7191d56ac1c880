#pragma once

// Opens the playing page, the one way there is: the rail's song picture and the playing bar's
// cover both call FrameUtil.openPlaying(), which asks this. The page belongs to the screens
// above the shell: the screens implement it and the composition root registers it.
class PlayingOpener {
public:
    virtual ~PlayingOpener() = default;

    virtual void openPlaying() = 0;
};
