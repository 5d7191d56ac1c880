#include "playback/RealmQueueStore.h"

#include "store/RealmDB.h"

QList<SongBo> RealmQueueStore::playingSongs() {
    return _db.getPlayingSongs();
}

bool RealmQueueStore::replacePlayingSongs(const QList<SongBo>& songs) {
    return _db.replacePlayingSong(songs);
}
