#include "playback/LrcLineBo.h"

const LrcLineBo& LrcLineBo::empty() {
    static const LrcLineBo line;
    return line;
}
