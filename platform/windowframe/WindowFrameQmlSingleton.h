#pragma once

#include "WindowFrame.h"
#include "kit/RegisteredForQml.h"

#include <QtQml/qqml.h>

// The views' way to the window frame the host made and the run registered: a foreign
// declaration, so that the engine asks create() instead of building an instance of its own.
struct WindowFrameForQml {
    Q_GADGET
    QML_FOREIGN(WindowFrame)
    QML_NAMED_ELEMENT(WindowFrame)
    QML_SINGLETON
public:
    static WindowFrame* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<WindowFrame>(); }
};
