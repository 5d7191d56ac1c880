#include "root/Services.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRoot, "tavelo.root")

// Seams: the playback, store and media-session rooms replace these bodies when they land.
namespace services {

void initMediaEngine() {
    qCDebug(lcRoot) << "media engine: not built yet";
}

QCoro::Task<bool> openObjectStore() {
    qCDebug(lcRoot) << "object store: not built yet";
    co_return true;
}

QCoro::Task<bool> startMediaSession() {
    qCDebug(lcRoot) << "media session: not built yet";
    co_return true;
}

void registerInitialServices() {
    qCDebug(lcRoot) << "download, play and lyrics services: not built yet";
}

} // namespace services
