#pragma once

#include "api/bo/SongBo.h"

#include <QObject>
#include <QVariantMap>

#include <optional>

class PlayService;

// What a song row's menu does with its song: play it now, or queue it right after the current
// one. Views hand over the song as they show it (a map of its JSON members). The root makes one
// and registers it; the views' `SongActions` singleton is that one (ScreensQmlSingletons.h).
class SongActions : public QObject {
    Q_OBJECT

public:
    explicit SongActions(PlayService& player, QObject* parent = nullptr);

    // "listen": plays the song (added after the current one when the queue lacks it).
    Q_INVOKABLE void listen(const QVariantMap& song);
    // "listen_next": puts the song right after the current one.
    Q_INVOKABLE void listenNext(const QVariantMap& song);

    // Nothing when the map is no song (a view bound to a half-loaded model).
    static std::optional<SongBo> songFrom(const QVariantMap& song);

private:
    PlayService& _player;
};
