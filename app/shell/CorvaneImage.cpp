#include "shell/CorvaneImage.h"

#include "kit/ServiceRegistry.h"
#include "shell/ImageCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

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
}

ImageCache* CorvaneImage::_imageCache() {
    if (!_cache) {
        _cache = kit::ServiceRegistry::current().find<ImageCache>();
        if (_cache)
            connect(_cache, &ImageCache::loaded, this, &CorvaneImage::_onLoaded);
    }
    return _cache;
}

void CorvaneImage::setSource(const QString& source) {
    if (source == _source)
        return;
    _source = source;
    _url = source.isEmpty() ? QUrl() : QUrl(source);
    emit sourceChanged();
    _fade.stop();
    _box = QSize();
    _setImage({}, false);
    _fetch();
}

QSize CorvaneImage::requestPixels(QSizeF size, qreal devicePixelRatio) {
    constexpr int step = 16;
    const auto up = [](qreal pixels) { return int(std::ceil(pixels / step)) * step; };
    if (size.isEmpty())
        return {};
    return QSize(up(size.width() * devicePixelRatio), up(size.height() * devicePixelRatio));
}

void CorvaneImage::_fetch() {
    if (_url.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize box = requestPixels(size(), dpr);
    if (box.isEmpty() || box == _box)
        return;
    ImageCache* cache = _imageCache();
    if (!cache)
        return;
    _box = box;
    if (window())
        cache->setScreenPixels((QSizeF(window()->size()) * dpr).toSize());
    const QImage cached = cache->cached(_url, box);
    if (!cached.isNull()) {
        _setImage(cached, false);
        return;
    }
    // A picture already shown stays until the one for the new size arrives.
    cache->request(_url, box);
}

void CorvaneImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        _fetch();
}

void CorvaneImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        _fetch();
}

void CorvaneImage::_onLoaded(const QUrl& url, QSize box, const QImage& image) {
    if (url == _url && box == _box)
        _setImage(image, !isReady());
}

void CorvaneImage::_setImage(const QImage& image, bool fade) {
    const bool wasReady = isReady();
    _image = image;
    if (fade && _fade.duration() > 0) {
        _imageOpacity = 0;
        _fade.start();
    } else if (_fade.state() != QAbstractAnimation::Running) {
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
    // which a clip path would not. The brush maps the covering part of the picture onto the box.
    const QRectF source = coverSource(_image.size(), box.size());
    if (source.isEmpty())
        return;
    QBrush brush(_image);
    brush.setTransform(QTransform::fromTranslate(-source.x(), -source.y()) *
                       QTransform::fromScale(box.width() / source.width(), box.height() / source.height()));
    painter->setOpacity(_imageOpacity);
    painter->setBrush(brush);
    painter->drawPath(shape);
}
