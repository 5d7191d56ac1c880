#pragma once

#include "api/bo/SongBo.h"
#include "screens/ListController.h"
#include "screens/SongListModel.h"

class PlayService;
class SongProvider;

// The service's newest songs, playable from any of them.
class NewSongsController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the new-songs route's binding")

public:
    NewSongsController(SongProvider& songs, PlayService& player, QObject* parent = nullptr);

    void onReload() override;
    QCoro::Task<> load();
    // Plays the whole list from song `index`.
    Q_INVOKABLE void play(int index);

    const QList<SongBo>& songs() const { return _songs; }

    SongListModel* items() const override { return _items; }

private:
    SongProvider& _provider;
    PlayService& _player;
    QList<SongBo> _songs;
    SongListModel* _items = new SongListModel(this);
};
