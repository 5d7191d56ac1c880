#include "base/NowPlaying.h"

#include <QQmlEngine>

NowPlaying::NowPlaying(QObject* parent)
    : QObject(parent) {}

NowPlaying* NowPlaying::instance() {
    static NowPlaying* nowPlaying = new NowPlaying;
    return nowPlaying;
}

NowPlaying* NowPlaying::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void NowPlaying::set(const QString& songId, const QString& name, const QString& singer,
                     const QString& cover) {
    if (songId == _songId && name == _name && singer == _singer && cover == _cover)
        return;
    _songId = songId;
    _name = name;
    _singer = singer;
    _cover = cover;
    emit changed();
}
