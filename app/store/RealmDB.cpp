#include "store/RealmDB.h"

#include "store/DownloadsQuery.h"
#include "store/RealmFormError.h"
#include "store/StoreLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr const char* schemaSql = R"sql(
CREATE TABLE IF NOT EXISTS "DownloadDo" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "ids" TEXT NOT NULL,
    "name" TEXT NOT NULL,
    "singer" TEXT NOT NULL,
    "path" TEXT NOT NULL,
    "cover" TEXT NOT NULL,
    "lrc" TEXT,
    "state" INTEGER NOT NULL,
    "create_time" INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS "DownloadDo_create_time" ON "DownloadDo" ("create_time");
CREATE TABLE IF NOT EXISTS "PlayingDo" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "ids" TEXT NOT NULL,
    "name" TEXT NOT NULL,
    "singer" TEXT NOT NULL,
    "vip" INTEGER
);
)sql";

// The queue keeps the order in which it was written: rows are added in list order after all
// old rows are gone, so their row ids ascend in that order.
constexpr const char* selectPlaying =
    R"(SELECT "id", "ids", "name", "singer", "vip" FROM "PlayingDo" ORDER BY rowid)";
// Newest first; records created in the same millisecond in the order they were added, newest first.
constexpr const char* selectDownloads =
    R"(SELECT "id", "ids", "name", "singer", "path", "cover", "lrc", "state", "create_time" FROM "DownloadDo")"
    R"( ORDER BY "create_time" DESC, rowid DESC)";

QVariantMap rowMap(const store::SqliteStatement& row) {
    QVariantMap map;
    for (int column = 0; column < row.columnCount(); ++column) {
        const QVariant value = row.value(column);
        // An absent optional property is simply not in the map form.
        if (value.isValid())
            map.insert(row.columnName(column), value);
    }
    return map;
}

} // namespace

RealmDB::RealmDB() = default;

RealmDB::~RealmDB() {
    for (DownloadsQuery* query : std::as_const(_queries))
        query->_db = nullptr;
}

QString RealmDB::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("default.realm"));
}

QCoro::Task<bool> RealmDB::initDB() {
    co_return openOrKeepInMemory(defaultFilePath());
}

bool RealmDB::openOrKeepInMemory(const QString& filePath) {
    if (filePath.isEmpty()) {
        qCCritical(lcStore) << "the platform gives no application-support folder";
    } else if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        qCCritical(lcStore).noquote() << "cannot create" << QFileInfo(filePath).absolutePath();
    } else if (open(filePath)) {
        return true;
    }
    close();
    qCCritical(lcStore) << "the play queue is kept in memory for this run only";
    if (_db.open(QStringLiteral(":memory:")) && _prepareSchema())
        return true;
    qCCritical(lcStore).noquote() << "not even a store in memory can be opened:" << _db.lastError();
    _db.close();
    return false;
}

bool RealmDB::open(const QString& filePath) {
    close();
    // A folder or a link in the store's place is never opened: a link could lead the writes
    // anywhere, and a folder can never become a store.
    const QFileInfo there(filePath);
    if (there.isSymLink() || (there.exists() && !there.isFile())) {
        qCWarning(lcStore).noquote() << filePath << "is not a store file; starting empty";
        _setAside(filePath);
    }
    const Opened first = _openAndPrepare(filePath);
    if (first == Opened::ok) {
        _filePath = filePath;
        return true;
    }
    // Only a file that is there and holds something else is moved aside. A folder we cannot
    // write into, or a store that another program keeps locked, is a failure of its own: moving
    // such a file would lose a good queue.
    if (first == Opened::failed || !QFileInfo::exists(filePath)) {
        qCCritical(lcStore).noquote() << "cannot open the store in" << filePath << ":" << _failure;
        return false;
    }
    qCWarning(lcStore).noquote() << filePath << "is not a store this version can use (" << _failure
                                 << "); starting empty";
    _setAside(filePath);
    if (_openAndPrepare(filePath) == Opened::ok) {
        _filePath = filePath;
        return true;
    }
    qCCritical(lcStore).noquote() << "cannot open the store in" << filePath;
    return false;
}

RealmDB::Opened RealmDB::_openAndPrepare(const QString& filePath) {
    _failure.clear();
    _damaged = false;
    if (!_db.open(filePath)) {
        _failure = _db.lastError();
        return Opened::failed;
    }
    Opened result = Opened::ok;
    if (!_prepareSchema() || !_isHealthy()) {
        const int code = _db.lastErrorCode() & 0xff;
        if (_failure.isEmpty())
            _failure = _db.lastError();
        // Not a database, a damaged one, or one whose tables are not ours; anything else
        // (locked, no space, no access) says nothing about the file itself.
        const bool unusable = _damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
                              code == SQLITE_ERROR || code == SQLITE_FORMAT;
        result = unusable ? Opened::unusable : Opened::failed;
    } else if (_db.isReadOnly()) {
        // A store that can only be read is still the user's queue: not moved aside.
        _failure = QStringLiteral("the file can only be read");
        result = Opened::failed;
    }
    if (result != Opened::ok)
        _db.close();
    return result;
}

bool RealmDB::_prepareSchema() {
    // WAL keeps readers and the writer apart; synchronous=FULL makes a commit durable once the
    // transaction returns (NORMAL may lose the last commits on power loss).
    if (!_db.execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"))
        return false;
    if (!_db.execute(schemaSql))
        return false;
    // A table of the same name with other columns (an older or foreign file) fails here.
    if (!_db.prepare(selectPlaying).isValid())
        return false;
    return _db.prepare(selectDownloads).isValid();
}

bool RealmDB::_isHealthy() {
    _damaged = false;
    // Every page readable and consistent; a damaged page would fail later writes one by one.
    {
        store::SqliteStatement check = _db.prepare("PRAGMA quick_check");
        if (!check.next())
            return false;
        const QString verdict = check.value(0).toString();
        if (verdict != QLatin1String("ok")) {
            _damaged = true;
            _failure = QStringLiteral("damaged: ") + verdict;
            return false;
        }
    }
    // Our names must be plain tables, and nothing in the store has triggers: a view in a
    // table's place or a trigger someone added makes the queue's writes fail or do other things.
    store::SqliteStatement schema =
        _db.prepare(R"(SELECT count(*) FROM "sqlite_schema" WHERE "type" = 'trigger' OR)"
                    R"( ("name" IN ('PlayingDo', 'DownloadDo') AND "type" <> 'table'))");
    if (!schema.next())
        return false;
    if (schema.value(0).toLongLong() != 0) {
        _damaged = true;
        _failure = QStringLiteral("its tables were replaced by views or given triggers");
        return false;
    }
    return true;
}

void RealmDB::_setAside(const QString& filePath) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString aside = filePath + QStringLiteral(".unreadable-") + stamp;
    // The name itself moves, whatever it is (a link is not followed, a folder keeps its contents).
    if (std::rename(QFile::encodeName(filePath).constData(), QFile::encodeName(aside).constData()) == 0) {
        qCWarning(lcStore).noquote() << "kept the unreadable store as" << aside;
    } else {
        qCWarning(lcStore).noquote() << "cannot move" << filePath << "aside; it is removed";
        QFile::remove(filePath);
    }
    // Journal files belong to the old file, never to the new store.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString journal = filePath + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !QFile::rename(journal, aside + QLatin1String(suffix)))
            QFile::remove(journal);
    }
}

void RealmDB::close() {
    _db.close();
    _filePath.clear();
}

QList<PlayingDo> RealmDB::playingRecords() {
    QList<PlayingDo> records;
    if (!isOpen())
        return records;
    store::SqliteStatement query = _db.prepare(selectPlaying);
    while (query.next()) {
        try {
            records.append(PlayingDo::fromMap(rowMap(query)));
        } catch (const RealmFormError& error) {
            qCWarning(lcStore) << "skipped a stored queue entry:" << error.what();
        }
    }
    return records;
}

bool RealmDB::replacePlayingRecords(const QList<PlayingDo>& records) {
    if (!isOpen()) {
        qCWarning(lcStore) << "queue not stored: the store is not open";
        return false;
    }
    const bool done = _db.transaction([&] {
        if (!_db.prepare(R"(DELETE FROM "PlayingDo")").exec())
            return false;
        QSet<QString> seen;
        for (const PlayingDo& record : records) {
            // The id is the primary key: a repeated song keeps its first place.
            if (seen.contains(record.id))
                continue;
            seen.insert(record.id);
            store::SqliteStatement insert = _db.prepare(
                R"(INSERT INTO "PlayingDo" ("id", "ids", "name", "singer", "vip") VALUES (?, ?, ?, ?, ?))");
            insert.bind(1, record.id);
            insert.bind(2, record.ids);
            insert.bind(3, record.name);
            insert.bind(4, record.singer);
            insert.bind(5, record.vip ? QVariant(*record.vip) : QVariant());
            if (!insert.exec())
                return false;
        }
        return true;
    });
    if (!done)
        qCWarning(lcStore).noquote() << "queue not stored:" << _db.lastError();
    return done;
}

QList<DownloadDo> RealmDB::downloadRecords() {
    QList<DownloadDo> records;
    if (!isOpen())
        return records;
    store::SqliteStatement query = _db.prepare(selectDownloads);
    while (query.next()) {
        try {
            records.append(DownloadDo::fromMap(rowMap(query)));
        } catch (const RealmFormError& error) {
            qCWarning(lcStore) << "skipped a download record:" << error.what();
        }
    }
    return records;
}

std::unique_ptr<DownloadsQuery> RealmDB::watchDownloads() {
    std::unique_ptr<DownloadsQuery> query(new DownloadsQuery(this));
    _queries.append(query.get());
    _pending.append(query.get());
    if (!_deliveryPosted) {
        _deliveryPosted = true;
        QTimer::singleShot(0, this, &RealmDB::_deliverDownloads);
    }
    return query;
}

void RealmDB::_forget(DownloadsQuery* query) {
    _queries.removeAll(query);
    _pending.removeAll(query);
}

void RealmDB::_downloadsChanged() {
    _pending = _queries;
    if (!_deliveryPosted && !_pending.isEmpty()) {
        _deliveryPosted = true;
        QTimer::singleShot(0, this, &RealmDB::_deliverDownloads);
    }
}

void RealmDB::_deliverDownloads() {
    _deliveryPosted = false;
    if (_pending.isEmpty())
        return;
    const DownloadList result = std::make_shared<const QList<DownloadDo>>(downloadRecords());
    // A receiver may cancel queries (even its own) while we deliver.
    const QList<DownloadsQuery*> receivers = std::exchange(_pending, {});
    for (DownloadsQuery* query : receivers) {
        if (_queries.contains(query))
            emit query->changed(result);
    }
}

bool RealmDB::putDownload(const DownloadDo& record) {
    if (!isOpen())
        return false;
    const bool done = _db.transaction([&] {
        store::SqliteStatement insert = _db.prepare(
            R"(INSERT OR REPLACE INTO "DownloadDo" ("id", "ids", "name", "singer", "path", "cover", "lrc", "state",)"
            R"( "create_time") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))");
        insert.bind(1, record.id);
        insert.bind(2, record.ids);
        insert.bind(3, record.name);
        insert.bind(4, record.singer);
        insert.bind(5, record.path);
        insert.bind(6, record.cover);
        insert.bind(7, record.lrc ? QVariant(*record.lrc) : QVariant());
        insert.bind(8, record.state);
        insert.bind(9, record.createTime.toMSecsSinceEpoch());
        return insert.exec();
    });
    if (done)
        _downloadsChanged();
    else
        qCWarning(lcStore).noquote() << "download record not stored:" << _db.lastError();
    return done;
}

bool RealmDB::_updateDownload(const char* sql, const QList<QVariant>& values) {
    if (!isOpen())
        return false;
    const bool done = _db.transaction([&] {
        store::SqliteStatement update = _db.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            update.bind(i + 1, values.at(i));
        return update.exec();
    });
    if (done)
        _downloadsChanged();
    else
        qCWarning(lcStore).noquote() << "download record not updated:" << _db.lastError();
    return done;
}

bool RealmDB::setDownloadState(const QString& id, int state) {
    return _updateDownload(R"(UPDATE "DownloadDo" SET "state" = ? WHERE "id" = ?)", {state, id});
}

bool RealmDB::setDownloadPathAndState(const QString& id, const QString& path, int state) {
    return _updateDownload(R"(UPDATE "DownloadDo" SET "path" = ?, "state" = ? WHERE "id" = ?)",
                           {path, state, id});
}
