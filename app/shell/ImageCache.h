#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

class QNetworkAccessManager;

// Pictures for the views: decoded images in memory, downloaded bytes on disk, and one download
// per address however many views ask for it. Downloads go through the same TLS settings as the
// service's requests (the system's authorities plus TAVELO_CA_FILE).
class ImageCache : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 maxDownloadBytes = 16 * 1024 * 1024;
    static constexpr int memoryKilobytes = 64 * 1024;
    static constexpr qint64 diskBytes = 128 * 1024 * 1024;

    static ImageCache* instance();

    // Which addresses are fetched at all: web addresses and the application's own resources.
    static bool isLoadable(const QUrl& url);
    // The decoded image when it is in memory (a null image otherwise).
    QImage cached(const QUrl& url) const;
    // Starts loading `url` unless it is loading already; loaded() or failed() follows.
    void request(const QUrl& url);

    // Where downloaded bytes are kept (default: the user's cache folder).
    QString diskFolder() const { return _diskFolder; }
    void setDiskFolder(const QString& folder);
    // Tests: forget what is in memory (the disk stays).
    void clearMemory();
    // File that holds the bytes of `url` on disk.
    QString diskFileFor(const QUrl& url) const;

signals:
    void loaded(const QUrl& url, const QImage& image);
    void failed(const QUrl& url);

private:
    explicit ImageCache(QObject* parent = nullptr);
    QCoro::Task<> _load(QUrl url);
    QCoro::Task<QByteArray> _download(QUrl url);
    void _pruneDisk();

    QCache<QString, QImage> _memory;
    QHash<QString, bool> _pending;
    QNetworkAccessManager* _network = nullptr;
    QString _diskFolder;
    bool _pruned = false;
};
