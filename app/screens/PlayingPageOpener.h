#pragma once

#include "screens/Playing.h"
#include "shell/PlayingOpener.h"

// The frame's cover button opens the registered playing page.
class PlayingPageOpener final : public PlayingOpener {
public:
    void openPlaying() override {
        if (Playing* playing = Playing::find())
            playing->show();
    }
};
