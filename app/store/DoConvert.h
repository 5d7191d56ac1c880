#pragma once

#include "api/bo/SongBo.h"
#include "api/bo/SongDetailBo.h"
#include "store/DownloadDo.h"
#include "store/PlayingDo.h"

// Between stored records and the service's song objects.
PlayingDo toPlayingDo(const SongBo& song);
// No picture: the queue does not store one.
SongBo toSongBo(const PlayingDo& record);
// `path` stays the download address; the local file is found from it and `ids`.
SongDetailBo toSongDetail(const DownloadDo& record);
