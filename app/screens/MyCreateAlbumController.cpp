#include "screens/MyCreateAlbumController.h"

#include "api/AlbumProvider.h"

#include <QPointer>

MyCreateAlbumController::MyCreateAlbumController(AlbumProvider& albums, QObject* parent)
    : BaseController(parent)
    , _albums(albums) {}

void MyCreateAlbumController::onReload() {
    _load();
}

QCoro::Task<> MyCreateAlbumController::_load() {
    _setPageState(nullptr, Status::Loading);
    QPointer<MyCreateAlbumController> self(this);
    AlbumProvider& provider = _albums;
    const std::optional<QList<AlbumBo>> albums = co_await provider.createdAlbum();
    if (!self)
        co_return;
    if (!albums)
        _setPageState(nullptr, Status::Error);
    else if (albums->isEmpty())
        _setPageState(nullptr, Status::Empty);
    else
        _setPageState(std::make_shared<const QList<AlbumBo>>(*albums), Status::Content);
}

void MyCreateAlbumController::_setPageState(Albums value, Status status) {
    _value = std::move(value);
    _albumRows->setRows(_value ? *_value : QList<AlbumBo>());
    setPageState(status);
}
