#include "screens/SongActions.h"

#include "playback/PlayService.h"
#include "screens/ScreensLog.h"

#include <QJsonObject>

std::optional<SongBo> SongActions::songFrom(const QVariantMap& song) {
    try {
        return SongBo::fromJson(QJsonObject::fromVariantMap(song));
    } catch (const std::exception& error) {
        qCWarning(lcScreens) << "not a song:" << error.what();
        return std::nullopt;
    }
}

void SongActions::listen(const QVariantMap& song) {
    const std::optional<SongBo> bo = songFrom(song);
    PlayService* service = PlayService::find();
    if (bo && service)
        service->play(*bo);
}

void SongActions::listenNext(const QVariantMap& song) {
    const std::optional<SongBo> bo = songFrom(song);
    PlayService* service = PlayService::find();
    if (bo && service)
        service->insert(*bo);
}
