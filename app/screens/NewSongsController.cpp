#include "screens/NewSongsController.h"

#include "api/SongProvider.h"

NewSongsController::NewSongsController(SongProvider& songs, QObject* parent)
    : ListController(parent)
    , _provider(songs) {}

void NewSongsController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> NewSongsController::load() {
    return loadList(_provider.newSongs(), _songs, ScreenItems::song);
}

void NewSongsController::play(int index) {
    if (index >= 0 && index < _songs.size())
        ScreenItems::playList(_songs, _songs.at(index).id);
}
