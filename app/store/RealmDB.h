#pragma once

#include "store/DownloadDo.h"
#include "store/PlayingDo.h"
#include "store/SqliteConnection.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>

#include "api/bo/SongBo.h"

class DownloadsQuery;

// The local object store: the play queue and the download records in one SQLite file,
// "default.realm" in the application-support folder. The composition root makes one, opens it
// at start and keeps it open for the run; its users are handed it or find it in the registry.
// All calls come from the UI thread; writes are transactions that are on disk when they return.
class RealmDB : public QObject {
    Q_OBJECT
public:
    // No database is open until initDB or open.
    RealmDB();
    ~RealmDB() override;

    // Opens "default.realm" in the application-support folder, creating folder and file on the
    // first run. When no store can be opened there (no writable folder, a file that another
    // program keeps locked) the store lives in memory for this run; false only when not even
    // that works.
    QCoro::Task<bool> initDB();
    // Opens the store in `filePath`, or in memory when that fails (the cause is logged).
    bool openOrKeepInMemory(const QString& filePath);
    // Opens the store in `filePath`. Anything there that is no healthy store this version can
    // use (another kind of file, a damaged one, a folder, a symbolic link, a store whose tables
    // were replaced by views or given triggers) is moved aside (its name gets
    // ".unreadable-<time>") and an empty store takes its place. False when nothing there can
    // be opened for writing; a store that another program holds is left as it is.
    bool open(const QString& filePath);
    void close();
    bool isOpen() const { return _db.isOpen(); }
    // True while the store lives in memory only.
    bool isInMemory() const { return _db.isOpen() && _filePath.isEmpty(); }
    QString filePath() const { return _filePath; }
    static QString defaultFilePath();

    // The play queue, in the order of the last replace.
    QList<PlayingDo> playingRecords();
    // Replaces the whole stored queue in one transaction. When an id occurs more than once,
    // its first occurrence is kept. False (and the old queue kept) when the write fails.
    bool replacePlayingRecords(const QList<PlayingDo>& records);

    QList<SongBo> getPlayingSongs();
    bool replacePlayingSong(const QList<SongBo>& songs);

    // Every download record, newest "create_time" first.
    QList<DownloadDo> downloadRecords();
    // A live query of downloadRecords(); owned by the caller.
    std::unique_ptr<DownloadsQuery> watchDownloads();
    // Adds or replaces a download record.
    bool putDownload(const DownloadDo& record);
    bool setDownloadState(const QString& id, int state);
    bool setDownloadPathAndState(const QString& id, const QString& path, int state);

private:
    friend class DownloadsQuery;
    enum class Opened { ok, unusable, failed };
    Opened _openAndPrepare(const QString& filePath);
    bool _prepareSchema();
    bool _isHealthy();
    void _setAside(const QString& filePath);
    void _downloadsChanged();
    void _deliverDownloads();
    void _forget(DownloadsQuery* query);
    bool _updateDownload(const char* sql, const QList<QVariant>& values);

    store::SqliteConnection _db;
    QString _filePath;
    // Why the last open failed, for the log.
    QString _failure;
    bool _damaged = false;
    QList<DownloadsQuery*> _queries;
    QList<DownloadsQuery*> _pending;
    bool _deliveryPosted = false;
};
