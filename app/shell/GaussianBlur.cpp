#include "shell/GaussianBlur.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

QVector<float> kernel(qreal sigma) {
    const int radius = int(std::ceil(sigma * 3));
    QVector<float> weights(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float w = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        weights[i + radius] = w;
        sum += w;
    }
    for (float& w : weights)
        w /= sum;
    return weights;
}

// One pass along rows (`horizontal`) or columns of premultiplied ARGB pixels.
void pass(const QImage& source, QImage& target, const QVector<float>& weights, bool horizontal) {
    const int radius = int(weights.size() / 2);
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
                const float f = weights[k + radius];
                a += f * qAlpha(p);
                r += f * qRed(p);
                g += f * qGreen(p);
                b += f * qBlue(p);
            }
            out[x] = qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
        }
    }
}

} // namespace

QImage GaussianBlur::apply(const QImage& image, qreal sigma) {
    if (sigma <= 0 || image.isNull())
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QVector<float> weights = kernel(sigma);
    QImage across(source.size(), QImage::Format_ARGB32_Premultiplied);
    pass(source, across, weights, true);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    pass(across, result, weights, false);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
