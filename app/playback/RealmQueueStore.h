#pragma once

#include "playback/QueueStore.h"

class RealmDB;

// The play queue as records of the local object store.
class RealmQueueStore : public QueueStore {
public:
    explicit RealmQueueStore(RealmDB& db)
        : _db(db) {}

    QList<SongBo> playingSongs() override;
    bool replacePlayingSongs(const QList<SongBo>& songs) override;

private:
    RealmDB& _db;
};
