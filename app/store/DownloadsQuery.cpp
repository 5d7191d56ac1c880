#include "store/DownloadsQuery.h"

#include "store/RealmDB.h"

DownloadsQuery::DownloadsQuery(RealmDB* db)
    : _db(db) {}

DownloadsQuery::~DownloadsQuery() {
    if (_db)
        _db->_forget(this);
}
