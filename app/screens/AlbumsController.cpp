#include "screens/AlbumsController.h"

#include "api/AlbumProvider.h"
#include "shell/TaveloPage.h"

AlbumsController::AlbumsController(QString groupId, AlbumProvider& albums, QObject* parent)
    : ListController(parent)
    , _groupId(std::move(groupId))
    , _provider(albums) {}

void AlbumsController::onReload() {
    QCoro::Task<> loading = _load();
    Q_UNUSED(loading);
}

QCoro::Task<> AlbumsController::_load() {
    return loadList(_provider.albumsGroup(_groupId), _albums, *_items);
}

void AlbumsController::open(int index) {
    if (index < 0 || index >= _albums.size())
        return;
    QCoro::Task<> opening = TaveloPage::album.to({{QStringLiteral("id"), _albums.at(index).id}});
    Q_UNUSED(opening);
}
