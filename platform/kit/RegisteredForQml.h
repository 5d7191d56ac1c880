#pragma once

#include "kit/ServiceRegistry.h"

#include <QJSEngine>

namespace kit {

// What a QML singleton's create() hands the engine: the instance the root registered, which the
// registry owns and closes (the engine must not delete it). Null when none is registered.
template <class T> T* registeredForQml() {
    T* object = ServiceRegistry::current().find<T>();
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace kit
