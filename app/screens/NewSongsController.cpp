#include "screens/NewSongsController.h"

#include "api/SongProvider.h"
#include "playback/PlayService.h"

NewSongsController::NewSongsController(SongProvider& songs, PlayService& player, QObject* parent)
    : ListController(parent)
    , _provider(songs)
    , _player(player) {}

void NewSongsController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> NewSongsController::load() {
    return loadList(_provider.newSongs(), _songs, *_items);
}

void NewSongsController::play(int index) {
    if (index >= 0 && index < _songs.size())
        _player.setList(_songs, _songs.at(index).id);
}
