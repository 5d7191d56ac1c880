#pragma once

#include "ime/core/DbOther.h"
#include "kit/RegisteredForQml.h"

#include <QtQml/qqml.h>

// The word database the root opened, as the layouts the engine builds get it. A foreign
// declaration, so that the engine asks create() instead of building a closed database of its own.
struct WordDatabaseForQml {
    Q_GADGET
    QML_FOREIGN(ime::DbOther)
    QML_NAMED_ELEMENT(WordDatabase)
    QML_SINGLETON
public:
    static ime::DbOther* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<ime::DbOther>(); }
};
