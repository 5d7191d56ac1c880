#include "shell/ImageCache.h"

#include "base/HostConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcoronetworkreply.h>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "shell/ShellLog.h"

namespace {

qsizetype kilobytesOf(const QImage& image) {
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

bool isResource(const QUrl& url) {
    return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

} // namespace

ImageCache::ImageCache(QObject* parent)
    : QObject(parent)
    , _memory(minMemoryBytes / 1024)
    , _network(new QNetworkAccessManager(this)) {
    _network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    _network->setTransferTimeout(30000);
    _release.setSingleShot(true);
    _release.setInterval(settleMs);
    connect(&_release, &QTimer::timeout, this, [this] {
        if (!_waiting.isEmpty())
            return;
#ifdef __GLIBC__
        // Every thread's pool, the decoders' included: what the readers freed is returned.
        malloc_trim(0);
#endif
    });
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!base.isEmpty()) {
        // Earlier versions kept pictures as plain files in "images"; the HTTP cache replaces them.
        QDir(base + QStringLiteral("/images")).removeRecursively();
        setDiskFolder(base + QStringLiteral("/pictures"));
    }
}

ImageCache::~ImageCache() {
    // The loads on their way end here, while the network manager and their replies still exist.
    _waits.close();
}

bool ImageCache::isLoadable(const QUrl& url) {
    if (isResource(url))
        return true;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QSize ImageCache::coverSize(QSize announced, QSize box) {
    if (announced.isEmpty() || box.isEmpty())
        return announced;
    const double scale =
        std::max(double(box.width()) / announced.width(), double(box.height()) / announced.height());
    if (scale >= 1.0)
        return announced;
    return QSize(std::max(1, int(std::ceil(announced.width() * scale))),
                 std::max(1, int(std::ceil(announced.height() * scale))));
}

ImageCache::Decoded ImageCache::decode(const QByteArray& bytes, QSize box) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A second guard behind the header check: no decoder allocates more than the largest
    // picture allowed.
    reader.setAllocationLimit(int(maxPixels * 4 / (1024 * 1024)));
    const QSize announced = reader.size();
    if (!announced.isValid() || announced.isEmpty())
        return {{}, QStringLiteral("no picture size in its header (%1)").arg(reader.errorString())};
    if (announced.width() > maxSide || announced.height() > maxSide ||
        qint64(announced.width()) * announced.height() > maxPixels)
        return {{},
                QStringLiteral("the header announces %1 x %2 pixels")
                    .arg(announced.width())
                    .arg(announced.height())};
    // The box is for the picture as shown; a picture stored turned sideways is scaled before it is turned.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        box.transpose();
    const QSize target = coverSize(announced, box);
    if (target != announced)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    return {std::move(image), {}};
}

QString ImageCache::_key(const QUrl& url, QSize box) {
    return url.toString() + QStringLiteral("@%1x%2").arg(box.width()).arg(box.height());
}

QImage ImageCache::cached(const QUrl& url, QSize box) const {
    if (const QImage* image = _memory.object(_key(url, box)))
        return *image;
    return {};
}

void ImageCache::setScreenPixels(QSize pixels) {
    const qint64 screen = qint64(std::max(0, pixels.width())) * std::max(0, pixels.height()) * 4;
    const qint64 budget = std::clamp(screensKept * screen, minMemoryBytes, maxMemoryBytes);
    if (budget == _budget)
        return;
    _budget = budget;
    _memory.setMaxCost(qsizetype(budget / 1024));
}

qint64 ImageCache::memoryBytes() const {
    return qint64(_memory.totalCost()) * 1024;
}

QString ImageCache::diskFolder() const {
    return _disk ? _disk->cacheDirectory() : QString();
}

void ImageCache::setDiskFolder(const QString& folder) {
    // The network stack owns its cache and deletes the one it had.
    _network->setCache(nullptr);
    _disk = nullptr;
    if (folder.isEmpty())
        return;
    _disk = new QNetworkDiskCache;
    _disk->setCacheDirectory(folder);
    _disk->setMaximumCacheSize(diskBytes);
    _network->setCache(_disk);
}

void ImageCache::clearMemory() {
    _memory.clear();
}

void ImageCache::request(const QUrl& url, QSize box) {
    if (!isLoadable(url)) {
        qCWarning(lcShell) << "not loading a picture from" << url.scheme() << "address";
        emit failed(url);
        return;
    }
    const QString key = url.toString();
    auto waiting = _waiting.find(key);
    if (waiting != _waiting.end()) {
        if (!waiting->contains(box))
            waiting->append(box);
        return;
    }
    _waiting.insert(key, {box});
    _load(url);
}

QCoro::Task<> ImageCache::_load(QUrl url) {
    const QString key = url.toString();
    QPointer<ImageCache> self(this);
    QByteArray bytes;
    if (isResource(url)) {
        QFile file(QLatin1Char(':') + url.path());
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    } else {
        bytes = co_await _download(url);
        if (!self || _waits.isClosed())
            co_return;
    }
    // Boxes asked for while a picture is decoded are decoded in the next round.
    bool anyLoaded = false;
    QString error = bytes.isEmpty() ? QStringLiteral("nothing arrived") : QString();
    while (!bytes.isEmpty()) {
        const QList<QSize> boxes = _waiting.value(key);
        QList<QSize> done;
        for (const QSize box : boxes) {
            const Decoded decoded = co_await QtConcurrent::run(&ImageCache::decode, bytes, box);
            if (!self)
                co_return;
            done.append(box);
            if (decoded.image.isNull()) {
                error = decoded.error;
                break;
            }
            anyLoaded = true;
            _memory.insert(_key(url, box), new QImage(decoded.image), kilobytesOf(decoded.image));
            emit loaded(url, box, decoded.image);
        }
        if (!error.isEmpty())
            break;
        QList<QSize>& left = _waiting[key];
        left.removeIf([&](QSize box) { return done.contains(box); });
        if (left.isEmpty())
            break;
    }
    _waiting.remove(key);
    _settled();
    if (!anyLoaded || !error.isEmpty()) {
        // What cannot be decoded is not kept for the next time.
        if (_disk && !bytes.isEmpty())
            _disk->remove(url);
        qCWarning(lcShell).noquote() << "no picture at" << url.toDisplayString(QUrl::RemoveQuery) << ":"
                                     << error;
        emit failed(url);
    }
}

void ImageCache::_settled() {
    if (_waiting.isEmpty())
        _release.start();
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
    if (co_await _waits.until(reply, &QNetworkReply::finished) == kit::Waits::Outcome::closed) {
        delete reply; // unfinished: aborted
        co_return QByteArray();
    }
    QByteArray bytes;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        bytes = reply->readAll();
    else
        qCWarning(lcShell) << "picture download failed:" << reply->errorString();
    reply->deleteLater();
    co_return bytes;
}
