#include "base/NowPlaying.h"

NowPlaying::NowPlaying(QString placeholderCover, QObject* parent)
    : QObject(parent)
    , _placeholderCover(std::move(placeholderCover)) {}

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
