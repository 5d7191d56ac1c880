#pragma once

#include "api/bo/SongBo.h"
#include "screens/ListController.h"

class SongProvider;

// The service's newest songs, playable from any of them.
class NewSongsController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the new-songs route's binding")

public:
    explicit NewSongsController(SongProvider& songs, QObject* parent = nullptr);

    void onReload() override;
    QCoro::Task<> load();
    // Plays the whole list from song `index`.
    Q_INVOKABLE void play(int index);

    const QList<SongBo>& songs() const { return _songs; }

private:
    SongProvider& _provider;
    QList<SongBo> _songs;
};
