#include "screens/PlayModeIcon.h"

#include "mongol/MongolIcons.h"

QString PlayModeIcon::of(PlayMode mode) {
    switch (mode) {
    case PlayMode::single:
        return MongolIcons::repeatOne();
    case PlayMode::random:
        return MongolIcons::shuffle();
    case PlayMode::loop:
        break;
    }
    return MongolIcons::repeat();
}
