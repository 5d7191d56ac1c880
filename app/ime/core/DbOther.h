#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace ime {

class MenkWordDb;

// The input method's word database: copied from the packaged asset into the user's documents
// folder the first time, then opened for the life of the process. A copy that is no longer a
// sound word database (empty, cut short, overwritten, a folder in its place) is replaced by the
// packaged one. Opening happens on a worker thread so that start-up never waits for it; until
// it is done (or when it failed) every lookup finds the database closed and returns nothing.
// Lookups may come from any thread. The composition root makes the one the application uses.
class DbOther : public QObject {
    Q_OBJECT
public:
    // The packaged copy and the name of the user's copy.
    static inline const QString assetPath =
        QStringLiteral(":/assets/packages/menk_embed_ime_db/db/menk_ime.db");
    static inline const QString fileName = QStringLiteral("menk_ime.db");

    explicit DbOther(QObject* parent = nullptr);
    ~DbOther() override;

    // Where the user's copy lives: the documents folder unless set otherwise (before init).
    QString databasePath() const;
    void setDatabasePath(const QString& path);
    // Where the first copy comes from: the packaged asset unless set otherwise (before init).
    QString sourcePath() const;
    void setSourcePath(const QString& path);

    // Copies the asset when nothing is at databasePath() yet, then opens the file, on a worker
    // thread; a copy that fails its checks is replaced by the asset once. Returns at once;
    // calls while an open is running share it; once open, nothing more happens.
    QFuture<bool> init();
    // The same steps on the calling thread, for tools and tests.
    bool initNow();
    bool isOpen() const;
    void close();

    // At most 15 words whose lookup form starts with prefix, most frequent first.
    QStringList wordsWithPrefix(const QString& table, const QString& prefix) const;
    // The relations text stored for word; nothing when closed or when there is no such row.
    std::optional<QString> relations(const QString& table, const QString& word) const;

signals:
    void menkDbReady(bool open);

private:
    bool _copyIfMissing(const QString& path, const QString& source) const;
    // Moves what is at `path` out of the way so that the asset can be copied there again.
    bool _discard(const QString& path) const;

    mutable std::mutex _mutex;
    QString _databasePath;
    QString _sourcePath = assetPath;
    std::unique_ptr<MenkWordDb> _db;
    QFuture<bool> _opening;
};

} // namespace ime
