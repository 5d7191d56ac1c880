#pragma once

#include "shell/ImageCache.h"

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The framed box of the sign-in and share dialogs: a QR code of `value` (step 0) or the
// picture at the address `value` (step 1), inside a thin rounded border, optionally blurred as
// a whole. The picture is made at the box's device-pixel size, blurred once, and kept until the
// content, the size or the blur changes: frames only copy it. Pictures come from the engine's
// ImageCache singleton (or the cache handed to setImageCache()), held weakly: once the run has
// closed it, the box asks for nothing.
class CodeBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(bool blurred READ blurred WRITE setBlurred NOTIFY blurredChanged)
    // Whether the picture of step 1 has arrived.
    Q_PROPERTY(bool pictureReady READ pictureReady NOTIFY pictureReadyChanged)
    // How often the box's picture was made (the blur is not redone per frame).
    Q_PROPERTY(int renderCount READ renderCount NOTIFY rendered)

public:
    static constexpr qreal blurSigma = 5;
    static constexpr qreal cornerRadius = 8;

    explicit CodeBox(QQuickItem* parent = nullptr);

    QString value() const { return _value; }
    void setValue(const QString& value);
    int step() const { return _step; }
    void setStep(int step);
    bool blurred() const { return _blurred; }
    void setBlurred(bool blurred);
    bool pictureReady() const { return !_picture.isNull(); }
    int renderCount() const;

    ImageCache* imageCache() const { return _images; }
    void setImageCache(ImageCache* cache);

    // What the box shows at `pixels` device pixels square, before the blur.
    static QImage compose(int step, const QString& value, const QImage& picture, int pixels, qreal dpr);

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void stepChanged();
    void blurredChanged();
    void pictureReadyChanged();
    void rendered();

protected:
    void classBegin() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void _fetchPicture();
    void _onLoaded(const QUrl& url, QSize box, const QImage& image, qreal radius);
    void _setPicture(const QImage& image);

    QString _value;
    int _step = 0;
    bool _blurred = false;
    QUrl _pictureUrl;
    QSize _pictureBox;
    QImage _picture;
    QPointer<ImageCache> _images;

    // What paint() made last, and from what.
    mutable QMutex _cacheLock;
    QImage _cache;
    QString _cacheKey;
    int _renders = 0;
};
