#include "shell/ImageCache.h"

#include "base/HostConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QThread>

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
    : ImageCache(Decoding{}, parent) {}

ImageCache::ImageCache(Decoding decoding, QObject* parent)
    : QObject(parent)
    , _memory(minMemoryBytes / 1024)
    , _network(new QNetworkAccessManager(this))
    , _decoding(std::move(decoding))
    , _decoders(_decoding.threads > 0 ? _decoding.threads
                                      : std::clamp(QThread::idealThreadCount() / 2, 2, 4)) {
    if (!_decoding.decoder)
        _decoding.decoder = &ImageCache::decode;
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

QRectF ImageCache::coverSource(QSizeF imageSize, QSizeF boxSize) {
    if (imageSize.isEmpty() || boxSize.isEmpty())
        return {};
    const qreal scale = std::max(boxSize.width() / imageSize.width(), boxSize.height() / imageSize.height());
    const QSizeF visible(boxSize.width() / scale, boxSize.height() / scale);
    return QRectF(
        QPointF((imageSize.width() - visible.width()) / 2, (imageSize.height() - visible.height()) / 2),
        visible);
}

QImage ImageCache::cut(const QImage& image, QSize pixels, qreal radius) {
    const QRectF source = coverSource(image.size(), pixels);
    if (pixels.isEmpty() || source.isEmpty())
        return {};
    QImage shown(pixels, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // Filling the rounded shape with the picture as a brush keeps the corners antialiased,
    // which a clip path would not. The brush maps the covering part of the picture onto the box.
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(-source.x(), -source.y()) *
                       QTransform::fromScale(box.width() / source.width(), box.height() / source.height()));
    painter.setBrush(brush);
    const qreal r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    painter.drawPath(shape);
    return shown;
}

QByteArray ImageCache::formatOf(const QByteArray& bytes) {
    QByteArray format;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        format = "jpeg";
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        format = "png";
    else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        format = "gif";
    else if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        format = "webp";
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        return {};
    return format;
}

ImageCache::Decoded ImageCache::decode(const QByteArray& bytes, QSize box, qreal radius) {
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return {{}, QStringLiteral("no picture size in its header: not a JPEG, PNG, GIF or WebP picture")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // That format's decoder and no other: a reader left to guess would ask every plug-in.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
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
    if (radius >= 0 && !box.isEmpty()) {
        // The box was turned with the picture above; the cut is made in the box as shown.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            box.transpose();
        image = cut(image, box, radius);
        if (image.isNull())
            return {{}, QStringLiteral("nothing of the picture covers the box")};
    }
    return {std::move(image), {}};
}

QString ImageCache::_key(const QUrl& url, QSize box, qreal radius) {
    QString key = url.toString() + QStringLiteral("@%1x%2").arg(box.width()).arg(box.height());
    if (radius >= 0)
        key += QStringLiteral("r%1").arg(radius);
    return key;
}

QImage ImageCache::cached(const QUrl& url, QSize box, qreal radius) const {
    if (const QImage* image = _memory.object(_key(url, box, radius)))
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

void ImageCache::request(const QUrl& url, QSize box, qreal radius) {
    if (!isLoadable(url)) {
        qCWarning(lcShell) << "not loading a picture from" << url.scheme() << "address";
        emit failed(url);
        return;
    }
    radius = radius < 0 ? uncut : radius;
    const QString key = url.toString();
    auto waiting = _waiting.find(key);
    if (waiting != _waiting.end()) {
        for (Wanted& wanted : *waiting) {
            if (wanted.same(box, radius)) {
                ++wanted.requests;
                return;
            }
        }
        waiting->append({box, radius, 1});
        return;
    }
    _waiting.insert(key, {{box, radius, 1}});
    _load(url);
}

void ImageCache::withdraw(const QUrl& url, QSize box, qreal radius) {
    radius = radius < 0 ? uncut : radius;
    auto waiting = _waiting.find(url.toString());
    if (waiting == _waiting.end())
        return;
    for (qsizetype i = 0; i < waiting->size(); ++i) {
        Wanted& wanted = (*waiting)[i];
        if (!wanted.same(box, radius))
            continue;
        if (--wanted.requests <= 0)
            waiting->removeAt(i);
        return;
    }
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
    // What is asked for while a picture is decoded is decoded in the next round; what was
    // withdrawn meanwhile is not.
    bool anyLoaded = false;
    bool anyWanted = false;
    QString error = bytes.isEmpty() ? QStringLiteral("nothing arrived") : QString();
    while (!bytes.isEmpty()) {
        const QList<Wanted> wants = _waiting.value(key);
        QList<Wanted> done;
        for (const Wanted& want : wants) {
            if (!_asks(_waiting.value(key), want))
                continue;
            anyWanted = true;
            const std::optional<Decoded> decoded = co_await _decode(bytes, want.box, want.radius);
            if (!self || _waits.isClosed())
                co_return;
            done.append(want);
            if (!decoded || decoded->image.isNull()) {
                error = decoded ? decoded->error
                                : QStringLiteral("not decoded within %1 ms").arg(_decoding.deadline.count());
                break;
            }
            anyLoaded = true;
            _memory.insert(_key(url, want.box, want.radius), new QImage(decoded->image),
                           kilobytesOf(decoded->image));
            emit loaded(url, want.box, decoded->image, want.radius);
        }
        if (!error.isEmpty())
            break;
        QList<Wanted>& left = _waiting[key];
        left.removeIf([&](const Wanted& want) { return _asks(done, want); });
        if (left.isEmpty())
            break;
    }
    _waiting.remove(key);
    _settled();
    // Everything asked for was withdrawn before the bytes arrived: nothing failed.
    if (!bytes.isEmpty() && !anyWanted)
        co_return;
    if (!anyLoaded || !error.isEmpty()) {
        // What cannot be decoded is not kept for the next time.
        if (_disk && !bytes.isEmpty())
            _disk->remove(url);
        qCWarning(lcShell).noquote() << "no picture at" << url.toDisplayString(QUrl::RemoveQuery) << ":"
                                     << error;
        emit failed(url);
    }
}

QCoro::Task<std::optional<ImageCache::Decoded>> ImageCache::_decode(QByteArray bytes, QSize box,
                                                                    qreal radius) {
    QFutureWatcher<Decoded> watcher;
    // One signal ends the wait: the deadline, or at once when the decoder finished first.
    QTimer over;
    over.setSingleShot(true);
    connect(&watcher, &QFutureWatcherBase::finished, &over, [&over] { over.start(0); });
    watcher.setFuture(_decoders.run<Decoded>(
        [decoder = _decoding.decoder, bytes, box, radius] { return decoder(bytes, box, radius); }));
    over.start(_decoding.deadline);
    if (co_await _waits.until(&over, &QTimer::timeout) == kit::Waits::Outcome::closed)
        co_return std::nullopt;
    if (!watcher.isFinished() || watcher.future().resultCount() == 0)
        co_return std::nullopt;
    co_return watcher.result();
}

bool ImageCache::_asks(const QList<Wanted>& list, const Wanted& want) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Wanted& w) { return w.same(want.box, want.radius); });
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
