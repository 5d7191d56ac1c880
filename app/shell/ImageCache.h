#pragma once

#include "kit/Waits.h"
#include "shell/DecoderThreads.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkDiskCache;

// Pictures for the views, made by the composition root; the views' picture boxes get it from their
// engine (the ImageCache singleton).
// Downloads go through the network stack's HTTP cache on disk (the server's caching rules, a
// size limit) with the same TLS settings as the service's requests, one download per address
// however many views ask for it. A picture is decoded at the size it is drawn, never larger
// than its header says, and a header that announces more pixels than any view needs is refused
// before anything is decoded. Decoded pictures stay in memory up to a budget that follows the
// window's size. A view may ask for the picture as it draws it: cut to its box, the corners
// rounded, made on a worker thread; then the cache, the view and the renderer's copy (where
// the renderer keeps its textures as images) share those pixels instead of keeping a decoded
// original beside the cut one. Decoding on the worker threads leaves their allocator pools
// holding the pages of the readers' buffers; once a run of pictures has settled, those pages
// go back to the system.
//
// Pictures come from the service, which is not trusted with more: only the formats it uses are
// decoded (JPEG, PNG, the first frame of a GIF, WebP where Qt has the plug-in), each told by its
// first bytes and read by that format's decoder alone, so no document format (SVG) is ever
// read and no decoder can be led to open a local file. Decoding runs on threads of its own
// with a deadline: a decoder that never returns fails its picture and holds up neither the
// window nor the end of the program.
class ImageCache : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 maxDownloadBytes = 16 * 1024 * 1024;
    static constexpr qint64 diskBytes = 128 * 1024 * 1024;
    // What a header may announce: no side longer, and no more pixels in all.
    static constexpr int maxSide = 8192;
    static constexpr qint64 maxPixels = qint64(4096) * 4096;
    // Decoded pictures kept: this many windows full of pixels, within these bounds.
    static constexpr int screensKept = 3;
    static constexpr qint64 minMemoryBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxMemoryBytes = 256 * 1024 * 1024;
    // How long the queue stays empty before the decoders' free pages are given back.
    static constexpr int settleMs = 1500;
    // How long one picture may take to decode: far more than any picture of the allowed size.
    static constexpr std::chrono::milliseconds decodeDeadline{20000};

    // A decoded picture, or why there is none.
    struct Decoded {
        QImage image;
        QString error;
    };
    using Decoder = std::function<Decoded(const QByteArray& bytes, QSize box, qreal radius)>;
    // How pictures are decoded: by decode() unless a test hands in another decoder, on this
    // many threads, each within the deadline.
    struct Decoding {
        Decoder decoder;
        int threads = 0; // 0: half the processors, two to four

        std::chrono::milliseconds deadline = decodeDeadline;
    };

    explicit ImageCache(QObject* parent = nullptr);
    explicit ImageCache(Decoding decoding, QObject* parent = nullptr);
    ~ImageCache() override;

    // Which addresses are fetched at all: web addresses and the application's own resources.
    static bool isLoadable(const QUrl& url);

    // Asks for the picture as decoded, just covering its box (no cut).
    static constexpr qreal uncut = -1;
    // Decodes `bytes` so that the picture just covers `box` (in pixels; empty: its own size);
    // with a `radius` of 0 or more, then cuts it to the box as a view draws it (see cut()).
    static Decoded decode(const QByteArray& bytes, QSize box, qreal radius = uncut);
    // The image format of `bytes` by their first bytes, among those decoded here and present
    // in this Qt ("jpeg", "png", "gif", "webp"); empty for anything else.
    static QByteArray formatOf(const QByteArray& bytes);
    // The size a picture of `announced` pixels is decoded to for a box of `box` pixels: scaled
    // down to just cover the box, never up.
    static QSize coverSize(QSize announced, QSize box);

    // The part of an image of `imageSize` that covers a box of `boxSize` (centred crop).
    static QRectF coverSource(QSizeF imageSize, QSizeF boxSize);
    // What a box of `pixels` shows of `image`: scaled to cover it, the overflow cropped, the
    // corners cut round with `radius` pixels and left transparent.
    static QImage cut(const QImage& image, QSize pixels, qreal radius);
    // Whether two radii (or `uncut`) ask for the same picture.
    static bool sameRadius(qreal a, qreal b) { return qFuzzyCompare(a + 2, b + 2); }

    // The picture for `url` in `box` pixels (cut with `radius`, or uncut) when it is in memory
    // (null otherwise).
    QImage cached(const QUrl& url, QSize box, qreal radius = uncut) const;
    // Starts loading `url` for `box` (cut with `radius`, or uncut) unless that is on its way
    // already; loaded() or failed() follows. Every request counts until it is loaded or
    // withdrawn.
    void request(const QUrl& url, QSize box, qreal radius = uncut);
    // The view no longer wants what it requested: unless another view asked for the same, it
    // is not decoded when the bytes arrive.
    void withdraw(const QUrl& url, QSize box, qreal radius = uncut);

    // The window's size in pixels: the memory budget follows it.
    void setScreenPixels(QSize pixels);
    qint64 memoryBudget() const { return _budget; }
    // Bytes of the decoded pictures kept now.
    qint64 memoryBytes() const;

    // Where the HTTP cache keeps its files (default: the user's cache folder).
    QString diskFolder() const;
    void setDiskFolder(const QString& folder);
    // Tests: forget what is in memory (the disk stays).
    void clearMemory();

signals:
    void loaded(const QUrl& url, QSize box, const QImage& image, qreal radius);
    void failed(const QUrl& url);

private:
    // One kind of picture asked for an address, and by how many requests.
    struct Wanted {
        QSize box;
        qreal radius = uncut;
        int requests = 0;
        bool same(QSize b, qreal r) const { return box == b && sameRadius(radius, r); }
    };
    // Whether `list` asks for what `want` asks for.
    static bool _asks(const QList<Wanted>& list, const Wanted& want);
    static QString _key(const QUrl& url, QSize box, qreal radius);
    QCoro::Task<> _load(QUrl url);
    QCoro::Task<QByteArray> _download(QUrl url);
    // The decoded picture, or nothing when the decoder did not finish within the deadline.
    QCoro::Task<std::optional<Decoded>> _decode(QByteArray bytes, QSize box, qreal radius);
    // A picture finished: once nothing more is on its way for a while, the free pages go back.
    void _settled();

    QCache<QString, QImage> _memory;
    // Per address on its way, what it was asked for.
    QHash<QString, QList<Wanted>> _waiting;
    QNetworkAccessManager* _network = nullptr;
    QNetworkDiskCache* _disk = nullptr;
    qint64 _budget = minMemoryBytes;
    QTimer _release;
    Decoding _decoding;
    // Downloads and decodes on their way: closing the cache ends them, so none outlives it
    // suspended.
    kit::Waits _waits;
    // Last: the threads are let go first when the cache goes.
    DecoderThreads _decoders;
};
