#include "root/PlayServiceRequests.h"

#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRoot)

void PlayServiceRequests::playSongId(const QString& songId) {
    PlayService* service = _registry.find<PlayService>();
    if (!service) {
        qCWarning(lcRoot) << "no play service to play song" << songId;
        return;
    }
    QCoro::Task<> playing = service->playWithSongId(songId);
    Q_UNUSED(playing);
}
