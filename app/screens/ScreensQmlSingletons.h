#pragma once

#include "kit/RegisteredForQml.h"
#include "screens/Playing.h"
#include "screens/SongActions.h"

#include <QtQml/qqml.h>

// The views' way to the screens' objects that the root made and registered.

struct PlayingForQml {
    Q_GADGET
    QML_FOREIGN(Playing)
    QML_NAMED_ELEMENT(Playing)
    QML_SINGLETON
public:
    static Playing* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<Playing>(); }
};

struct SongActionsForQml {
    Q_GADGET
    QML_FOREIGN(SongActions)
    QML_NAMED_ELEMENT(SongActions)
    QML_SINGLETON
public:
    static SongActions* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<SongActions>(); }
};
