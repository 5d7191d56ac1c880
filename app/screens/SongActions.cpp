#include "screens/SongActions.h"

#include "playback/PlayService.h"
#include "screens/ScreensLog.h"

#include <QJsonObject>

SongActions::SongActions(PlayService& player, QObject* parent)
    : QObject(parent)
    , _player(player) {}

std::optional<SongBo> SongActions::songFrom(const QVariantMap& song) {
    try {
        return SongBo::fromJson(QJsonObject::fromVariantMap(song));
    } catch (const std::exception& error) {
        qCWarning(lcScreens) << "not a song:" << error.what();
        return std::nullopt;
    }
}

void SongActions::listen(const QVariantMap& song) {
    if (const std::optional<SongBo> bo = songFrom(song))
        _player.play(*bo);
}

void SongActions::listenNext(const QVariantMap& song) {
    if (const std::optional<SongBo> bo = songFrom(song))
        _player.insert(*bo);
}
