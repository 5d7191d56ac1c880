#pragma once

#include "api/bo/SongBo.h"
#include "screens/ListController.h"
#include "screens/SongListModel.h"

// The service's newest songs, playable from any of them.
class NewSongsController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the new-songs route's binding")

public:
    using ListController::ListController;

    void onReload() override;
    QCoro::Task<> load();
    // Plays the whole list from song `index`.
    Q_INVOKABLE void play(int index);

    const QList<SongBo>& songs() const { return _songs; }

    SongListModel* items() const override { return _items; }

private:
    QList<SongBo> _songs;
    SongListModel* _items = new SongListModel(this);
};
