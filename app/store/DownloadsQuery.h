#pragma once

#include "store/DownloadDo.h"

#include <QObject>

class RealmDB;

// The live query of every download record, newest first. Each change of the records is
// delivered later, on the same thread, as the whole new result; the first delivery is the
// result at subscription time. Deleting the object cancels the subscription.
class DownloadsQuery : public QObject {
    Q_OBJECT
public:
    ~DownloadsQuery() override;

signals:
    void changed(DownloadList result);

private:
    friend class RealmDB;
    explicit DownloadsQuery(RealmDB* db);
    RealmDB* _db;
};
