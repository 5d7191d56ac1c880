#include "store/DoConvert.h"

PlayingDo toPlayingDo(const SongBo& song) {
    return PlayingDo{song.id, song.idsText(), song.name, song.sn, song.vip};
}

SongBo toSongBo(const PlayingDo& record) {
    SongBo song;
    song.id = record.id;
    song.ids = QJsonValue(record.ids);
    song.name = record.name;
    song.sn = record.singer;
    song.vip = record.vip;
    return song;
}

SongDetailBo toSongDetail(const DownloadDo& record) {
    SongDetailBo detail;
    detail.id = record.id;
    detail.ids = QJsonValue(record.ids);
    detail.name = record.name;
    detail.sn = record.singer;
    detail.photos = record.cover;
    detail.path = record.path;
    detail.lrc = record.lrc;
    return detail;
}
