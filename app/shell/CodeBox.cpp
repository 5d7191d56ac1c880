#include "shell/CodeBox.h"

#include "kit/RegisteredForQml.h"
#include "shell/CorvaneImage.h"
#include "shell/GaussianBlur.h"
#include "shell/ImageCache.h"
#include "shell/QrCode.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

CodeBox::CodeBox(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

void CodeBox::classBegin() {
    QQuickPaintedItem::classBegin();
    if (!_images)
        setImageCache(kit::singletonOfEngine<ImageCache>(this, "Tavelo.Shell", "ImageCache"));
}

void CodeBox::setImageCache(ImageCache* cache) {
    if (cache == _images)
        return;
    if (_images)
        disconnect(_images, &ImageCache::loaded, this, &CodeBox::_onLoaded);
    _images = cache;
    if (_images)
        connect(_images, &ImageCache::loaded, this, &CodeBox::_onLoaded);
    // Asked again of the new cache.
    _pictureUrl = QUrl();
    _fetchPicture();
}

void CodeBox::setValue(const QString& value) {
    if (value == _value)
        return;
    _value = value;
    emit valueChanged();
    _fetchPicture();
    update();
}

void CodeBox::setStep(int step) {
    if (step == _step)
        return;
    _step = step;
    emit stepChanged();
    _fetchPicture();
    update();
}

void CodeBox::setBlurred(bool blurred) {
    if (blurred == _blurred)
        return;
    _blurred = blurred;
    emit blurredChanged();
    update();
}

int CodeBox::renderCount() const {
    QMutexLocker lock(&_cacheLock);
    return _renders;
}

void CodeBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void CodeBox::_fetchPicture() {
    const QUrl url = _step == 1 ? QUrl(_value) : QUrl();
    if (url == _pictureUrl)
        return;
    _pictureUrl = url;
    _setPicture({});
    ImageCache* images = _images;
    if (url.isEmpty() || !ImageCache::isLoadable(url) || !images)
        return;
    // Decoded for the whole box: the picture is drawn inside it, never larger.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    _pictureBox = CorvaneImage::requestPixels(size(), dpr);
    const QImage cached = images->cached(url, _pictureBox);
    if (!cached.isNull())
        _setPicture(cached);
    else
        images->request(url, _pictureBox);
}

void CodeBox::_onLoaded(const QUrl& url, QSize box, const QImage& image, qreal radius) {
    // The picture as decoded, not one cut for a picture box of the same size.
    if (url == _pictureUrl && box == _pictureBox && radius < 0)
        _setPicture(image);
}

void CodeBox::_setPicture(const QImage& image) {
    const bool wasReady = pictureReady();
    _picture = image;
    if (wasReady != pictureReady())
        emit pictureReadyChanged();
    update();
}

QImage CodeBox::compose(int step, const QString& value, const QImage& picture, int pixels, qreal dpr) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, pixels, pixels);
    const qreal radius = cornerRadius * dpr;
    if (step == 0) {
        const QImage code = QrCode::encode(value).render(pixels);
        painter.drawImage(0, 0, code);
    } else if (step == 1 && !picture.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        painter.setClipPath(clip);
        // Scaled to cover the box, the overflow cropped around the centre.
        const QSizeF size = picture.size().scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding);
        const QRectF source((size.width() - pixels) / 2 * picture.width() / size.width(),
                            (size.height() - pixels) / 2 * picture.height() / size.height(),
                            pixels * picture.width() / size.width(),
                            pixels * picture.height() / size.height());
        painter.drawImage(box, picture, source);
        painter.setClipping(false);
    }
    // The frame: the on-surface colour at 10 %, one logical pixel wide.
    const qreal line = std::max<qreal>(1, dpr);
    painter.setPen(QPen(QColor(0, 0, 0, 26), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    return image;
}

void CodeBox::paint(QPainter* painter) {
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    const int pixels = int(std::lround(std::min(width(), height()) * dpr));
    if (pixels <= 0)
        return;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(_step)
                            .arg(pixels)
                            .arg(_blurred)
                            .arg(_picture.cacheKey())
                            .arg(_value);
    QImage picture;
    bool made = false;
    {
        QMutexLocker lock(&_cacheLock);
        if (key != _cacheKey) {
            QImage image = compose(_step, _value, _picture, pixels, dpr);
            if (_blurred)
                image = GaussianBlur::apply(image, blurSigma * dpr);
            _cache = image;
            _cacheKey = key;
            ++_renders;
            made = true;
        }
        picture = _cache;
    }
    if (made)
        QMetaObject::invokeMethod(this, &CodeBox::rendered, Qt::QueuedConnection);
    painter->drawImage(QRectF(0, 0, pixels / dpr, pixels / dpr), picture);
}
