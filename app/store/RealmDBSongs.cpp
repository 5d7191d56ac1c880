// The queue as the play service sees it: songs, converted to and from their stored records.
#include "store/DoConvert.h"
#include "store/RealmDB.h"

QList<SongBo> RealmDB::getPlayingSongs() {
    QList<SongBo> songs;
    for (const PlayingDo& record : playingRecords())
        songs.append(toSongBo(record));
    return songs;
}

bool RealmDB::replacePlayingSong(const QList<SongBo>& songs) {
    // Converted before the transaction opens, so that it holds only the writes.
    QList<PlayingDo> records;
    records.reserve(songs.size());
    for (const SongBo& song : songs)
        records.append(toPlayingDo(song));
    return replacePlayingRecords(records);
}
