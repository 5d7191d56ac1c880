#pragma once

#include "api/bo/SongDetailBo.h"
#include "kit/Closable.h"

#include <QString>

#include <qcorotask.h>

#include <optional>
#include <stdexcept>

// Thrown by RealmDownloadService::getDownloadPath when no local name can be made.
class DownloadPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Downloaded copies of songs, as the play service sees them.
class DownloadService : public kit::Closable {
public:
    ~DownloadService() override = default;

    // The downloaded copy of a song: its record as a detail when the file is on disk.
    virtual QCoro::Task<std::optional<SongDetailBo>> downloadDetail(QString songId) = 0;

    // The local file name of a download of `address` for a song whose second id reads `ids`:
    // <downloads folder's parent>/Music/Tavelo/<ids>-<last segment, spaces as %20>.
    // Nothing on any failure (no downloads folder, a name that would leave the folder).
    static QCoro::Task<std::optional<QString>> getDownloadPath(QString address, QString ids);
    // The same, at once. Throws DownloadPathError.
    static QString downloadPathOrThrow(const QString& address, const QString& ids);
    // The folder the downloads go to; empty when the platform has no downloads folder.
    static QString downloadFolder();
};
