#pragma once

#include "base/NowPlaying.h"
#include "kit/RegisteredForQml.h"

#include <QtQml/qqml.h>

// The views' way to the NowPlaying the root made and registered: a foreign declaration, so that
// the engine asks create() instead of building an instance of its own.
struct NowPlayingForQml {
    Q_GADGET
    QML_FOREIGN(NowPlaying)
    QML_NAMED_ELEMENT(NowPlaying)
    QML_SINGLETON
public:
    static NowPlaying* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<NowPlaying>(); }
};
