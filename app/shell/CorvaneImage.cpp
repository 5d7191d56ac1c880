#include "shell/CorvaneImage.h"

#include "kit/RegisteredForQml.h"
#include "shell/ImageCache.h"

#include "TextureRectNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGNinePatchNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The item's nodes with the picture's texture, which lives and dies with them on the render
// side: the tint under the picture (a nine-patch node owns its texture), the picture under its
// fade. An opacity node of its own (always opaque) rather than a plain node: the software
// renderer places a node added later from the state it keeps for its parent, and it keeps
// none for plain nodes.
class PictureNode final : public QSGOpacityNode {
public:
    ~PictureNode() override {
        // The picture's node goes before the texture it points to.
        delete fade;
    }

    QSGNinePatchNode* tint = nullptr;
    QSGOpacityNode* fade = nullptr;
    TextureRectNode* picture = nullptr;
};

} // namespace

CorvaneImage::CorvaneImage(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    _fade.setStartValue(0.0);
    _fade.setEndValue(1.0);
    _fade.setDuration(300);
    _fade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _imageOpacity = value.toReal();
        update();
    });
}

CorvaneImage::~CorvaneImage() {
    _withdraw();
}

void CorvaneImage::classBegin() {
    QQuickItem::classBegin();
    if (!_cache)
        setImageCache(kit::singletonOfEngine<ImageCache>(this, "Tavelo.Shell", "ImageCache"));
}

void CorvaneImage::setImageCache(ImageCache* cache) {
    if (cache == _cache)
        return;
    _withdraw();
    if (_cache)
        disconnect(_cache, &ImageCache::loaded, this, &CorvaneImage::_onLoaded);
    _cache = cache;
    _box = QSize();
    if (_cache)
        connect(_cache, &ImageCache::loaded, this, &CorvaneImage::_onLoaded);
    _fetch();
}

void CorvaneImage::setSource(const QString& source) {
    if (source == _source)
        return;
    _source = source;
    _url = source.isEmpty() ? QUrl() : QUrl(source);
    emit sourceChanged();
    _fade.stop();
    _withdraw();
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

QSize CorvaneImage::boxPixels(QSizeF size, qreal devicePixelRatio) {
    if (size.isEmpty())
        return {};
    return QSize(int(std::ceil(size.width() * devicePixelRatio)),
                 int(std::ceil(size.height() * devicePixelRatio)));
}

qreal CorvaneImage::_cutRadius(qreal devicePixelRatio) const {
    return std::max(0.0, std::min(_radius, std::min(width(), height()) / 2)) * devicePixelRatio;
}

void CorvaneImage::_withdraw() {
    if (_pending && _cache)
        _cache->withdraw(_url, _box, _boxRadius);
    _pending = false;
}

void CorvaneImage::_fetch() {
    if (_url.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize box = boxPixels(size(), dpr);
    const qreal radius = _cutRadius(dpr);
    if (box.isEmpty() || (box == _box && ImageCache::sameRadius(radius, _boxRadius)))
        return;
    ImageCache* cache = _cache;
    if (!cache)
        return;
    _withdraw();
    _box = box;
    _boxRadius = radius;
    if (window())
        cache->setScreenPixels((QSizeF(window()->size()) * dpr).toSize());
    const QImage cached = cache->cached(_url, box, radius);
    if (!cached.isNull()) {
        _setImage(cached, false);
        return;
    }
    // A picture already shown stays until the one for the new size arrives.
    _pending = true;
    cache->request(_url, box, radius);
}

void CorvaneImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        _pictureDirty = true;
        _tintDirty = true;
        update();
        _fetch();
    }
}

void CorvaneImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        _pictureDirty = true;
        _tintDirty = true;
        update();
        _fetch();
    }
}

void CorvaneImage::_onLoaded(const QUrl& url, QSize box, const QImage& image, qreal radius) {
    if (url == _url && box == _box && radius >= 0 && ImageCache::sameRadius(radius, _boxRadius)) {
        _pending = false;
        _setImage(image, !isReady());
    }
}

void CorvaneImage::_setImage(const QImage& image, bool fade) {
    const bool wasReady = isReady();
    _image = image;
    // Every picture set is the one asked for last.
    _imageRadius = _boxRadius;
    _pictureDirty = true;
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
    _pictureDirty = true;
    _tintDirty = true;
    update();
    _fetch();
    emit radiusChanged();
}

void CorvaneImage::setPlaceholderColor(const QColor& color) {
    if (color == _placeholderColor)
        return;
    _placeholderColor = color;
    _tintDirty = true;
    update();
    emit placeholderColorChanged();
}

void CorvaneImage::setFadeDuration(int ms) {
    if (ms == _fade.duration())
        return;
    _fade.setDuration(std::max(0, ms));
    emit fadeDurationChanged();
}

QImage CorvaneImage::roundedPatch(const QColor& color, qreal radius) {
    const int corner = std::max(1, int(std::ceil(radius)));
    QImage patch(2 * corner + 1, 2 * corner + 1, QImage::Format_ARGB32_Premultiplied);
    patch.fill(Qt::transparent);
    QPainter painter(&patch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qreal r = std::max(0.0, radius);
    painter.drawRoundedRect(QRectF(patch.rect()), r, r);
    return patch;
}

QSGNode* CorvaneImage::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<PictureNode*>(oldNode);
    QQuickWindow* view = window();
    const QRectF box = boundingRect();
    if (!view || box.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode;
        _pictureDirty = true;
        _tintDirty = true;
    }
    const qreal dpr = view->effectiveDevicePixelRatio();
    const qreal radius = std::min(_radius, std::min(box.width(), box.height()) / 2);
    const bool pictureShown = !_image.isNull() && _imageOpacity > 0;

    // The tint, until the picture covers it completely.
    if (_placeholderColor.alpha() > 0 && !(pictureShown && _imageOpacity >= 1)) {
        const bool added = !node->tint;
        if (added) {
            node->tint = view->createNinePatchNode();
            _tintDirty = true;
        }
        if (_tintDirty) {
            const QImage patch = roundedPatch(_placeholderColor, radius * dpr);
            QSGTexture* texture = view->createTextureFromImage(patch);
            texture->setFiltering(QSGTexture::Linear);
            node->tint->setTexture(texture);
            const qreal inset = (patch.width() - 1) / 2;
            node->tint->setPadding(inset, inset, inset, inset);
            _tintDirty = false;
        }
        node->tint->setBounds(box);
        node->tint->setDevicePixelRatio(dpr);
        node->tint->update();
        if (added)
            node->prependChildNode(node->tint);
    } else if (node->tint) {
        delete node->tint;
        node->tint = nullptr;
        _tintDirty = true;
    }

    if (pictureShown) {
        if (!node->fade) {
            node->fade = new QSGOpacityNode;
            node->appendChildNode(node->fade);
            _pictureDirty = true;
        }
        // The picture comes cut for the box; one for an earlier size or radius is stretched
        // to the box until the new one arrives, and is not made into a texture again.
        if (_pictureDirty && (!node->picture || (_image.size() == boxPixels(box.size(), dpr) &&
                                                 ImageCache::sameRadius(_imageRadius, _cutRadius(dpr))))) {
            // A node enters the tree with its texture and place: the software renderer looks
            // at it as soon as it is added.
            const bool added = !node->picture;
            if (added)
                node->picture = new TextureRectNode(view);
            node->picture->set(std::unique_ptr<QSGTexture>(view->createTextureFromImage(_image)), box,
                               QSGTexture::Linear);
            if (added)
                node->fade->appendChildNode(node->picture);
            _pictureDirty = false;
        }
        if (node->picture)
            node->picture->setRect(box);
        node->fade->setOpacity(_imageOpacity);
    } else if (node->fade) {
        delete node->fade;
        node->fade = nullptr;
        node->picture = nullptr;
        _pictureDirty = true;
    }
    return node;
}
