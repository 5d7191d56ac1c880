#pragma once

#include "api/bo/SongBo.h"

#include <QList>

// Where the play queue survives restarts.
class QueueStore {
public:
    virtual ~QueueStore() = default;
    // The stored queue in stored order; empty when none is stored or it cannot be read.
    virtual QList<SongBo> playingSongs() = 0;
    // Replaces the whole stored queue at once; false (and the old queue kept) on failure.
    virtual bool replacePlayingSongs(const QList<SongBo>& songs) = 0;
};
