#pragma once

#include "api/bo/AlbumBo.h"
#include "screens/AlbumListModel.h"
#include "shell/BaseController.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class AlbumProvider;

// The album picker's page state: the albums the signed-in user created.
class MyCreateAlbumController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the playing page's controller")
    // The albums, in the service's order.
    Q_PROPERTY(AlbumListModel* albums READ albums CONSTANT)

public:
    using Albums = std::shared_ptr<const QList<AlbumBo>>;

    explicit MyCreateAlbumController(AlbumProvider& albums, QObject* parent = nullptr);

    const Albums& value() const { return _value; }
    AlbumListModel* albums() const { return _albumRows; }

    void onReload() override;

private:
    QCoro::Task<> _load();
    void _setPageState(Albums value, Status status);

    AlbumProvider& _albums;
    Albums _value;
    AlbumListModel* _albumRows = new AlbumListModel(this);
};
