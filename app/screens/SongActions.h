#pragma once

#include "api/bo/SongBo.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a song row's menu does with its song: play it now, or queue it right after the current
// one. Views hand over the song as they show it (a map of its JSON members).
class SongActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "listen": plays the song (added after the current one when the queue lacks it).
    Q_INVOKABLE void listen(const QVariantMap& song);
    // "listen_next": puts the song right after the current one.
    Q_INVOKABLE void listenNext(const QVariantMap& song);

    // Nothing when the map is no song (a view bound to a half-loaded model).
    static std::optional<SongBo> songFrom(const QVariantMap& song);
};
