#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// A network picture in a rounded box: the box is always there, tinted, and the picture fills
// it (scaled to cover, the overflow cropped) and fades in once it has arrived. The picture is
// asked for at the size the box has on screen, so a large picture costs no more memory than a
// small one. The corners are clipped here, in the item's own painting, because the software
// renderer draws no masks.
class CorvaneImage : public QQuickPaintedItem {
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

    QString source() const { return _source; }
    void setSource(const QString& source);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QColor placeholderColor() const { return _placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    int fadeDuration() const { return _fade.duration(); }
    void setFadeDuration(int ms);
    bool isReady() const { return !_image.isNull(); }

    // The part of an image of `imageSize` that covers a box of `boxSize` (centred crop).
    static QRectF coverSource(QSizeF imageSize, QSizeF boxSize);

    // The pixels asked for a box of `size` at `devicePixelRatio`: rounded up to whole steps,
    // so that a box that changes a little does not ask again.
    static QSize requestPixels(QSizeF size, qreal devicePixelRatio);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

signals:
    void sourceChanged();
    void radiusChanged();
    void placeholderColorChanged();
    void fadeDurationChanged();
    void readyChanged();

private:
    class ImageCache* _imageCache();
    void _fetch();
    void _setImage(const QImage& image, bool fade);
    void _onLoaded(const QUrl& url, QSize box, const QImage& image);

    QString _source;
    QUrl _url;
    qreal _radius = 0;
    // The on-surface colour (black) at 10 %.
    QColor _placeholderColor = QColor(0, 0, 0, 26);
    QPointer<class ImageCache> _cache;
    // The pixels last asked for; the picture shown was decoded for them.
    QSize _box;
    QImage _image;
    qreal _imageOpacity = 1;
    QVariantAnimation _fade;
};
