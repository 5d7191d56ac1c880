#include "shell/ImageCache.h"

#include "shell/HostConfig.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcoronetworkreply.h>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace {

QImage decode(const QByteArray& bytes) {
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    return image;
}

int costOf(const QImage& image) {
    return std::max(1, int(image.sizeInBytes() / 1024));
}

} // namespace

ImageCache::ImageCache(QObject* parent)
    : QObject(parent)
    , _memory(memoryKilobytes)
    , _network(new QNetworkAccessManager(this)) {
    _network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    _network->setTransferTimeout(30000);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    _diskFolder = base.isEmpty() ? QString() : base + QStringLiteral("/images");
}

ImageCache* ImageCache::instance() {
    static ImageCache* cache = new ImageCache;
    return cache;
}

bool ImageCache::isLoadable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return true;
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QImage ImageCache::cached(const QUrl& url) const {
    if (const QImage* image = _memory.object(url.toString()))
        return *image;
    return {};
}

void ImageCache::setDiskFolder(const QString& folder) {
    _diskFolder = folder;
    _pruned = false;
}

void ImageCache::clearMemory() {
    _memory.clear();
}

QString ImageCache::diskFileFor(const QUrl& url) const {
    if (_diskFolder.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Sha256).toHex();
    return _diskFolder + QLatin1Char('/') + QString::fromLatin1(digest);
}

void ImageCache::request(const QUrl& url) {
    const QString key = url.toString();
    if (_pending.contains(key))
        return;
    if (!isLoadable(url)) {
        qCWarning(lcShell) << "not loading a picture from" << url.scheme() << "address";
        emit failed(url);
        return;
    }
    _pending.insert(key, true);
    _load(url);
}

QCoro::Task<> ImageCache::_load(QUrl url) {
    const QString key = url.toString();
    QPointer<ImageCache> self(this);
    QByteArray bytes;
    bool fromDisk = false;
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        QFile file(QLatin1Char(':') + url.path());
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    } else {
        const QString diskFile = diskFileFor(url);
        QFile file(diskFile);
        if (!diskFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            fromDisk = true;
        }
        if (bytes.isEmpty()) {
            fromDisk = false;
            bytes = co_await _download(url);
            if (!self)
                co_return;
        }
    }
    QImage image;
    if (!bytes.isEmpty())
        image = co_await QtConcurrent::run(decode, bytes);
    if (!self)
        co_return;
    _pending.remove(key);
    if (image.isNull()) {
        if (fromDisk)
            QFile::remove(diskFileFor(url));
        qCWarning(lcShell) << "no picture at" << url.toDisplayString(QUrl::RemoveQuery);
        emit failed(url);
        co_return;
    }
    if (!fromDisk && url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) != 0) {
        _pruneDisk();
        QDir().mkpath(_diskFolder);
        QSaveFile file(diskFileFor(url));
        if (!_diskFolder.isEmpty() && file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            file.commit();
        }
    }
    _memory.insert(key, new QImage(image), costOf(image));
    emit loaded(url, image);
}

QCoro::Task<QByteArray> ImageCache::_download(QUrl url) {
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    request.setSslConfiguration(HostConfig::tlsConfiguration());
    QNetworkReply* reply = _network->get(request);
    // A picture is never this big: stop instead of filling memory with whatever comes.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxDownloadBytes || total > maxDownloadBytes)
            reply->abort();
    });
    co_await reply;
    QByteArray bytes;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        bytes = reply->readAll();
    else
        qCWarning(lcShell) << "picture download failed:" << reply->errorString();
    reply->deleteLater();
    co_return bytes;
}

void ImageCache::_pruneDisk() {
    // Once per run: the oldest files go until the folder is below its limit again.
    if (_pruned || _diskFolder.isEmpty())
        return;
    _pruned = true;
    QDir folder(_diskFolder);
    QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    for (const QFileInfo& file : files) {
        if (total <= diskBytes)
            break;
        total -= file.size();
        QFile::remove(file.absoluteFilePath());
    }
}
