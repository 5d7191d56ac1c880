#pragma once

#include "playback/LrcService.h"
#include "playback/SeekBarController.h"

#include <QtQml/qqml.h>

// The views' way to the registered lyrics service and seek-bar controller. Both can be built
// without arguments, and for such a type the QML engine builds a fresh, unstarted instance of
// its own instead of asking create(); a foreign declaration makes it ask.

struct LrcServiceForQml {
    Q_GADGET
    QML_FOREIGN(LrcService)
    QML_NAMED_ELEMENT(LrcService)
    QML_SINGLETON
public:
    static LrcService* create(QQmlEngine* engine, QJSEngine* js) { return LrcService::create(engine, js); }
};

// The playing bar's controller, registered under "play_bar" on first use.
struct SeekBarControllerForQml {
    Q_GADGET
    QML_FOREIGN(SeekBarController)
    QML_NAMED_ELEMENT(SeekBarController)
    QML_SINGLETON
public:
    static SeekBarController* create(QQmlEngine* engine, QJSEngine* js) {
        return SeekBarController::create(engine, js);
    }
};
