#pragma once

#include "api/bo/AlbumBo.h"
#include "screens/AlbumListModel.h"
#include "screens/ListController.h"

class AlbumProvider;

// The albums of one album group (the route's "id").
class AlbumsController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the album-list route's binding")

public:
    AlbumsController(QString groupId, AlbumProvider& albums, QObject* parent = nullptr);

    void onReload() override;
    // Opens album `index`.
    Q_INVOKABLE void open(int index);

    const QString& groupId() const { return _groupId; }
    const QList<AlbumBo>& albums() const { return _albums; }

    AlbumListModel* items() const override { return _items; }

private:
    QCoro::Task<> _load();

    QString _groupId;
    AlbumProvider& _provider;
    QList<AlbumBo> _albums;
    AlbumListModel* _items = new AlbumListModel(this);
};
