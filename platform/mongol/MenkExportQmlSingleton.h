#pragma once

#include "MenkExport.h"
#include "kit/RegisteredForQml.h"

#include <QtQml/qqml.h>

// The views' way to the run's one MenkExport, which the root made and registered: a foreign
// declaration, so that the engine asks create() instead of building a converter of its own.
struct MenkExportForQml {
    Q_GADGET
    QML_FOREIGN(MenkExport)
    QML_NAMED_ELEMENT(MenkExport)
    QML_SINGLETON
public:
    static MenkExport* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<MenkExport>(); }
};
