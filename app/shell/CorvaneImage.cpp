#include "shell/CorvaneImage.h"

#include "shell/ImageCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

CorvaneImage::CorvaneImage(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    _fade.setStartValue(0.0);
    _fade.setEndValue(1.0);
    _fade.setDuration(300);
    _fade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _imageOpacity = value.toReal();
        update();
    });
    connect(ImageCache::instance(), &ImageCache::loaded, this, &CorvaneImage::_onLoaded);
}

void CorvaneImage::setSource(const QString& source) {
    if (source == _source)
        return;
    _source = source;
    _url = source.isEmpty() ? QUrl() : QUrl(source);
    emit sourceChanged();
    _fade.stop();
    if (_url.isEmpty()) {
        _setImage({}, false);
        return;
    }
    ImageCache* cache = ImageCache::instance();
    const QImage cached = cache->cached(_url);
    if (!cached.isNull()) {
        _setImage(cached, false);
        return;
    }
    _setImage({}, false);
    cache->request(_url);
}

void CorvaneImage::_onLoaded(const QUrl& url, const QImage& image) {
    if (url == _url && _image.isNull())
        _setImage(image, true);
}

void CorvaneImage::_setImage(const QImage& image, bool fade) {
    const bool wasReady = isReady();
    _image = image;
    _scaled = QImage();
    if (fade && _fade.duration() > 0) {
        _imageOpacity = 0;
        _fade.start();
    } else {
        _imageOpacity = 1;
    }
    update();
    if (wasReady != isReady())
        emit readyChanged();
}

void CorvaneImage::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, _radius))
        return;
    _radius = radius;
    update();
    emit radiusChanged();
}

void CorvaneImage::setPlaceholderColor(const QColor& color) {
    if (color == _placeholderColor)
        return;
    _placeholderColor = color;
    update();
    emit placeholderColorChanged();
}

void CorvaneImage::setFadeDuration(int ms) {
    if (ms == _fade.duration())
        return;
    _fade.setDuration(std::max(0, ms));
    emit fadeDurationChanged();
}

QRectF CorvaneImage::coverSource(QSizeF imageSize, QSizeF boxSize) {
    if (imageSize.isEmpty() || boxSize.isEmpty())
        return {};
    const qreal scale = std::max(boxSize.width() / imageSize.width(), boxSize.height() / imageSize.height());
    const QSizeF visible(boxSize.width() / scale, boxSize.height() / scale);
    return QRectF(
        QPointF((imageSize.width() - visible.width()) / 2, (imageSize.height() - visible.height()) / 2),
        visible);
}

void CorvaneImage::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    QPainterPath shape;
    const qreal radius = std::min(_radius, std::min(box.width(), box.height()) / 2);
    shape.addRoundedRect(box, radius, radius);
    painter->fillPath(shape, _placeholderColor);
    if (_image.isNull() || _imageOpacity <= 0)
        return;
    // Filling the rounded shape with the picture as a brush keeps the corners antialiased,
    // which a clip path would not.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (box.size() * dpr).toSize();
    if (_scaled.isNull() || _scaled.size() != pixels) {
        const QRectF source = coverSource(_image.size(), box.size());
        _scaled = _image.copy(source.toAlignedRect())
                      .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QBrush brush(_scaled);
    brush.setTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
    painter->setOpacity(_imageOpacity);
    painter->setBrush(brush);
    painter->drawPath(shape);
}
