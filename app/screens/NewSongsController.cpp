#include "screens/NewSongsController.h"

#include "api/SongProvider.h"

void NewSongsController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> NewSongsController::load() {
    return loadList(BaseApiProvider::find<SongProvider>().newSongs(), _songs, *_items);
}

void NewSongsController::play(int index) {
    if (index >= 0 && index < _songs.size())
        ScreenItems::playList(_songs, _songs.at(index).id);
}
