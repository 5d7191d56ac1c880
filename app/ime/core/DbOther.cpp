#include "ime/core/DbOther.h"

#include "ime/core/ImeLog.h"
#include "ime/core/MenkWordDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace ime {

DbOther::DbOther(QObject* parent)
    : QObject(parent) {}

DbOther::~DbOther() {
    _opening.waitForFinished();
}

QString DbOther::databasePath() const {
    std::lock_guard lock(_mutex);
    if (!_databasePath.isEmpty())
        return _databasePath;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(fileName);
}

void DbOther::setDatabasePath(const QString& path) {
    std::lock_guard lock(_mutex);
    _databasePath = path;
}

QString DbOther::sourcePath() const {
    std::lock_guard lock(_mutex);
    return _sourcePath;
}

void DbOther::setSourcePath(const QString& path) {
    std::lock_guard lock(_mutex);
    _sourcePath = path;
}

QFuture<bool> DbOther::init() {
    std::lock_guard lock(_mutex);
    if (_db)
        return QtFuture::makeReadyFuture(true);
    if (_opening.isRunning())
        return _opening;
    _opening = QtConcurrent::run([this] { return initNow(); });
    return _opening;
}

bool DbOther::initNow() {
    if (isOpen())
        return true;
    const QString path = databasePath();
    bool ok = false;
    if (path.isEmpty()) {
        qCWarning(lcIme) << "word database: no documents folder";
    } else if (_copyIfMissing(path, sourcePath())) {
        QString error;
        std::unique_ptr<MenkWordDb> db = MenkWordDb::open(path, &error);
        if (!db) {
            // Nothing the user made lives in this file (it is only ever read): a copy that fails
            // its checks gives way to the packaged one.
            qCWarning(lcIme) << "word database: replacing the copy in" << path << ":" << error;
            if (_discard(path) && _copyIfMissing(path, sourcePath()))
                db = MenkWordDb::open(path, &error);
        }
        if (db) {
            std::lock_guard lock(_mutex);
            if (!_db)
                _db = std::move(db);
            ok = true;
        } else {
            qCWarning(lcIme) << "word database: cannot open" << path << error;
        }
    }
    emit menkDbReady(ok);
    return ok;
}

bool DbOther::_copyIfMissing(const QString& path, const QString& source) const {
    // An existing copy stays: a newer packaged copy never replaces a sound one.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    QFile asset(source);
    if (!asset.open(QIODevice::ReadOnly)) {
        qCWarning(lcIme) << "word database: cannot read" << source << asset.errorString();
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcIme) << "word database: cannot create the folder of" << path;
        return false;
    }
    // Written beside and renamed into place, so that an interrupted copy never leaves a
    // truncated file that later starts would take for the user's database.
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly)) {
        qCWarning(lcIme) << "word database: cannot write" << path << copy.errorString();
        return false;
    }
    while (!asset.atEnd()) {
        const QByteArray chunk = asset.read(64 * 1024);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) {
            qCWarning(lcIme) << "word database: copy to" << path << "failed";
            copy.cancelWriting();
            return false;
        }
    }
    if (!copy.commit()) {
        qCWarning(lcIme) << "word database: cannot save" << path << copy.errorString();
        return false;
    }
    return true;
}

bool DbOther::_discard(const QString& path) const {
    if (!QFile::exists(sourcePath())) {
        qCWarning(lcIme) << "word database: no packaged copy to replace it with";
        return false;
    }
    // Journals of the old file must never be applied to the new copy.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    const QFileInfo there(path);
    if (there.isFile() && !there.isSymLink())
        return QFile::remove(path);
    // A folder or a link is not ours to delete: it is moved aside under another name.
    const QString aside = path + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        qCWarning(lcIme) << "word database: cannot move" << path << "aside";
        return false;
    }
    return true;
}

bool DbOther::isOpen() const {
    std::lock_guard lock(_mutex);
    return _db != nullptr;
}

void DbOther::close() {
    _opening.waitForFinished();
    std::lock_guard lock(_mutex);
    _db.reset();
}

QStringList DbOther::wordsWithPrefix(const QString& table, const QString& prefix) const {
    std::lock_guard lock(_mutex);
    return _db ? _db->wordsWithPrefix(table, prefix) : QStringList();
}

std::optional<QString> DbOther::relations(const QString& table, const QString& word) const {
    std::lock_guard lock(_mutex);
    return _db ? _db->relations(table, word) : std::nullopt;
}

} // namespace ime
