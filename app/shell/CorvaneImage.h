#pragma once

#include "shell/ImageCache.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// A network picture in a rounded box: the box is always there, tinted, and the picture fills
// it (scaled to cover, the overflow cropped) and fades in once it has arrived. The picture is
// asked for as the box shows it: its pixels on screen, cropped, the corners cut round, made
// by the picture cache on a worker thread and kept there once for every box of that size
// and radius. The item hands those very pixels to the scene graph as its texture, so a large
// picture costs no more memory than a small one, and no decoded original is kept beside the
// cut picture; a painted item would double them (its own buffer beside the texture). The
// corners are cut into the pixels because the software renderer draws no masks; the tint is
// a nine-patch of a tiny rounded square, whatever the box's size. While the picture for a
// new size or radius is on its way, the one shown stays, stretched to the box.
//
// The picture cache is the engine's ImageCache singleton for a box the engine builds, or the one
// handed to setImageCache(). It is held weakly: once the run has closed it, the box asks for
// nothing (a window that lets go of its boxes as it closes changes their pixel ratio).
class CorvaneImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor NOTIFY
                   placeholderColorChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration NOTIFY fadeDurationChanged)
    // True while a picture is drawn.
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    explicit CorvaneImage(QQuickItem* parent = nullptr);
    ~CorvaneImage() override;

    QString source() const { return _source; }
    void setSource(const QString& source);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QColor placeholderColor() const { return _placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    int fadeDuration() const { return _fade.duration(); }
    void setFadeDuration(int ms);
    bool isReady() const { return !_image.isNull(); }

    ImageCache* imageCache() const { return _cache; }
    void setImageCache(ImageCache* cache);

    // The pixels asked for a box of `size` at `devicePixelRatio`: rounded up to whole steps,
    // so that a box that changes a little does not ask again (for pictures drawn inside a box
    // rather than cut to it).
    static QSize requestPixels(QSizeF size, qreal devicePixelRatio);
    // The pixels of a box of `size` at `devicePixelRatio`: what its picture is cut to.
    static QSize boxPixels(QSizeF size, qreal devicePixelRatio);

    // The picture drawn now (shared with the picture cache); null while there is none.
    QImage picture() const { return _image; }
    // A square of the tint with corners of `radius` pixels, its middle row and column one pixel:
    // stretched as a nine-patch it draws a rounded box of any size.
    static QImage roundedPatch(const QColor& color, qreal radius);

protected:
    void classBegin() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

signals:
    void sourceChanged();
    void radiusChanged();
    void placeholderColorChanged();
    void fadeDurationChanged();
    void readyChanged();

private:
    void _fetch();
    void _setImage(const QImage& image, bool fade);
    void _onLoaded(const QUrl& url, QSize box, const QImage& image, qreal radius);
    // The corner radius the picture is cut with, in pixels, at `devicePixelRatio`.
    qreal _cutRadius(qreal devicePixelRatio) const;
    // Withdraws the request on its way, if any.
    void _withdraw();

    QString _source;
    QUrl _url;
    qreal _radius = 0;
    // The on-surface colour (black) at 10 %.
    QColor _placeholderColor = QColor(0, 0, 0, 26);
    QPointer<ImageCache> _cache;
    // The pixels and corner radius last asked for, and whether that request is on its way.
    QSize _box;
    qreal _boxRadius = 0;
    bool _pending = false;
    // The cut picture (shared with the cache) and the corner radius it was cut with; the node
    // makes its texture from it once it fits the box as it is now.
    QImage _image;
    qreal _imageRadius = 0;
    qreal _imageOpacity = 1;
    // What the node must make again: the picture's texture, the tint's.
    bool _pictureDirty = true;
    bool _tintDirty = true;
    QVariantAnimation _fade;
};
