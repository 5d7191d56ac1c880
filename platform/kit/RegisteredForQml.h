#pragma once

#include "kit/ServiceRegistry.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqml.h>

#include <type_traits>

namespace kit {

// What a QML singleton's create() hands the engine: the instance the root registered, which the
// registry owns and closes (the engine must not delete it). Null when none is registered, and
// once the run has ended: a view that outlives the run gets nothing rather than a closed service.
template <class T> T* registeredForQml(const QString& tag = {}) {
    ServiceRegistry* registry = ServiceRegistry::currentOrNull();
    T* object = registry ? registry->find<T>(tag) : nullptr;
    if constexpr (std::is_base_of_v<QObject, T>) {
        if (object)
            QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    }
    return object;
}

// The instance of the QML singleton `name` of module `uri` (version 1) in the engine that made
// `object`: how an item the engine builds, which takes no constructor arguments, gets what the
// root made. Null for an object no engine made.
template <class T> T* singletonOfEngine(const QObject* object, const char* uri, const char* name) {
    QQmlEngine* engine = qmlEngine(object);
    if (!engine)
        return nullptr;
    const int type = qmlTypeId(uri, 1, 0, name);
    return type < 0 ? nullptr : engine->singletonInstance<T*>(type);
}

} // namespace kit
