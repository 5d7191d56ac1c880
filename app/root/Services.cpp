#include "root/Services.h"

#include "api/bo/JumpBo.h"
#include "kit/ServiceRegistry.h"
#include "mediasession/MediaSession.h"
#include "playback/LrcService.h"
#include "playback/MpvPlayer.h"
#include "playback/PlayService.h"
#include "playback/TaveloAudioHandler.h"
#include "store/RealmDB.h"
#include "store/RealmDownloadService.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRoot, "tavelo.root")

namespace services {

void initMediaEngine() {
    MpvPlayer::initEngine();
}

QCoro::Task<bool> openObjectStore() {
    co_return co_await RealmDB::defaultDB().initDB();
}

QCoro::Task<bool> startMediaSession() {
    // Without a desktop session the handler still keeps what is published; that is no failure.
    auto* handler = mediasession::MediaSession::init(std::make_unique<TaveloAudioHandler>());
    audioHandler = static_cast<TaveloAudioHandler*>(handler);
    co_return audioHandler != nullptr;
}

void registerInitialServices() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::instance();
    // The play service looks the download service up when it is made: this one comes first.
    auto downloads = std::make_unique<RealmDownloadService>();
    downloads->start();
    registry.put<DownloadService>(std::move(downloads), QString(), true);
    registry.lazyPut<PlayService>(
        [] {
            auto service = std::make_unique<PlayService>();
            service->start();
            return service;
        },
        QString(), true);
    registry.lazyPut<LrcService>(
        [] {
            auto service = std::make_unique<LrcService>();
            service->start(PlayService::find());
            return service;
        },
        QString(), true);
    // Home-page links that name a song need the play service even before a page looked it up.
    JumpBo::setPlayWithSongIdHandler([](const QString& songId) {
        if (PlayService* service = PlayService::find())
            service->playWithSongId(songId);
    });
    // The playing bar of the frame looks the service up as soon as it is drawn; until the bar
    // exists, do it once the root is up, so that the restored queue and song are shown.
    QTimer::singleShot(0, qApp, [] { PlayService::find(); });
}

} // namespace services
