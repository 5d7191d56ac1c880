// The picture cache against a hostile service: pictures are decoded only in the formats the
// service uses, each by its own decoder, so an SVG cover never reads a local file; and a
// decoder that never returns fails its picture, leaves the other pictures to the other
// threads, and holds up neither the event loop nor the cache's end.

#include "DevServerProcess.h"
#include "RegistryTestMain.h"

#include "shell/ImageCache.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <semaphore>

using namespace std::chrono_literals;

namespace {

QByteArray encoded(const char* format, QSize size = QSize(40, 20), QColor colour = Qt::red) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The smallest GIF there is: one pixel.
QByteArray onePixelGif() {
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000"
                               "02024401003b");
}

QByteArray svgNaming(const QString& picture) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" height=\"64\">"
                          "<image xlink:href=\"%1\" width=\"64\" height=\"64\"/></svg>")
        .arg(picture)
        .toUtf8();
}

} // namespace

class PicturesDevserverTest : public QObject {
    Q_OBJECT

public:
private slots:
    void initTestCase() {
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        qputenv("TAVELO_CA_FILE", _server.caPath().toUtf8());
    }
    void cleanupTestCase() { _server.stop(); }
    void init() { _server.control("POST", QStringLiteral("reset")); }

    void onlyTheServicesFormats_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        QTest::newRow("JPEG") << encoded("JPEG") << QSize(40, 20);
        QTest::newRow("PNG") << encoded("PNG") << QSize(40, 20);
        QTest::newRow("GIF") << onePixelGif() << QSize(1, 1);
        QTest::newRow("SVG") << svgNaming(QStringLiteral("data:,")) << QSize();
        QTest::newRow("SVG that starts with an XML declaration")
            << QByteArray("<?xml version=\"1.0\"?>") + svgNaming(QStringLiteral("x.png")) << QSize();
        QTest::newRow("BMP") << encoded("BMP") << QSize();
        QTest::newRow("XPM") << encoded("XPM") << QSize();
        QTest::newRow("ICO") << encoded("ICO", QSize(16, 16)) << QSize();
        QTest::newRow("PPM") << encoded("PPM") << QSize();
    }
    void onlyTheServicesFormats() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QVERIFY(!bytes.isEmpty());
        const ImageCache::Decoded result = ImageCache::decode(bytes, QSize());
        QCOMPARE(result.image.isNull(), decoded.isEmpty());
        if (!decoded.isEmpty())
            QCOMPARE(result.image.size(), decoded);
        QCOMPARE(result.error.isEmpty(), !decoded.isEmpty());
    }

    // A cover in SVG whose picture is a file of this machine: nothing of it is read or shown.
    void svgCoverReadsNoLocalFile() {
        QTemporaryDir folder;
        const QString local = folder.filePath(QStringLiteral("private.png"));
        QVERIFY(encoded("PNG", QSize(64, 64), Qt::red).size() > 0);
        {
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(encoded("PNG", QSize(64, 64), Qt::red));
        }
        int status = 0;
        _server.control("POST", QStringLiteral("faults"),
                        {{"path", "/img/*"},
                         {"kind", "picture"},
                         {"format", "svg"},
                         {"svg", QString::fromUtf8(svgNaming(QUrl::fromLocalFile(local).toString()))},
                         {"times", 0}},
                        &status);
        QCOMPARE(status, 200);
        ImageCache cache;
        cache.setDiskFolder(folder.filePath(QStringLiteral("cache")));
        QSignalSpy loaded(&cache, &ImageCache::loaded);
        QSignalSpy failed(&cache, &ImageCache::failed);
        const QUrl cover(_server.baseUrl() + QStringLiteral("/img/album/1.jpg"));
        cache.request(cover, QSize(64, 64));
        QVERIFY(failed.wait(10000));
        QCOMPARE(loaded.count(), 0);
        QVERIFY(cache.cached(cover, QSize(64, 64)).isNull());
    }

    // A decoder that never returns: its picture fails at the deadline, the other threads decode
    // the other pictures, and the cache goes at once.
    void stuckDecoderHoldsUpNothing() {
        std::binary_semaphore release(0);
        std::atomic<int> calls{0};
        std::atomic<bool> stuck{false};
        std::atomic<bool> returned{false};
        ImageCache::Decoding decoding;
        decoding.threads = 2;
        decoding.deadline = 300ms;
        decoding.decoder = [&](const QByteArray& bytes, QSize box, qreal radius) {
            if (calls.fetch_add(1) == 0) {
                stuck = true;
                release.acquire();
                returned = true;
            }
            return ImageCache::decode(bytes, box, radius);
        };
        int status = 0;
        _server.control(
            "POST", QStringLiteral("faults"),
            {{"path", "/img/*"}, {"kind", "picture"}, {"width", 200}, {"height", 100}, {"times", 0}},
            &status);
        QCOMPARE(status, 200);
        QTemporaryDir folder;
        auto cache = std::make_unique<ImageCache>(decoding);
        cache->setDiskFolder(folder.path());
        QSignalSpy loaded(cache.get(), &ImageCache::loaded);
        QSignalSpy failed(cache.get(), &ImageCache::failed);
        const QUrl first(_server.baseUrl() + QStringLiteral("/img/album/1.jpg"));
        cache->request(first, QSize(50, 50));
        QTRY_VERIFY_WITH_TIMEOUT(stuck, 10000);

        QElapsedTimer clock;
        clock.start();
        const QUrl second(_server.baseUrl() + QStringLiteral("/img/album/2.jpg"));
        cache->request(second, QSize(50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QCOMPARE(loaded.first().at(0).toUrl(), second);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(failed.first().at(0).toUrl(), first);
        QVERIFY(!returned);

        // Asked again, the picture goes to a thread that works.
        cache->request(first, QSize(50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        QCOMPARE(loaded.last().at(0).toUrl(), first);

        clock.restart();
        cache.reset();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!returned);
        release.release();
        QTRY_VERIFY(returned);
    }

private:
    DevServerProcess _server;
};

TAVELO_TEST_MAIN(PicturesDevserverTest)
#include "tst_pictures_devserver.moc"
