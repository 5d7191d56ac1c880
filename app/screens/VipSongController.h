#pragma once

#include "api/bo/SongBo.h"
#include "screens/ListController.h"
#include "screens/SongListModel.h"

class UserProvider;

// The songs of one membership record (the route's "id"). A tap plays nothing here; the rows'
// menus still offer listening.
class VipSongController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the members' songs route's binding")

public:
    VipSongController(QString memberId, UserProvider& users, QObject* parent = nullptr);

    void onReload() override;
    const QString& memberId() const { return _memberId; }
    const QList<SongBo>& songs() const { return _songs; }

    SongListModel* items() const override { return _items; }

private:
    QString _memberId;
    UserProvider& _provider;
    QList<SongBo> _songs;
    SongListModel* _items = new SongListModel(this);
};
