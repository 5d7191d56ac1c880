#include "screens/ShareController.h"

#include "api/SongProvider.h"

#include <QPointer>
#include <QUrl>

ShareController::ShareController(QString songId, SongProvider& songs, QObject* parent)
    : BaseController(parent)
    , _songId(std::move(songId))
    , _songs(songs) {}

void ShareController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> ShareController::load() {
    QPointer<ShareController> self(this);
    _value.clear();
    setPageState(Status::Loading);
    SongProvider& provider = _songs;
    const std::optional<QString> link = co_await provider.share(_songId);
    if (!self)
        co_return;
    if (!link || link->isEmpty()) {
        setPageState(Status::Error);
        co_return;
    }
    _value = *link;
    setPageState(Status::Content);
}
