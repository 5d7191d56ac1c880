#pragma once

#include <QImage>

// A Gaussian blur of a whole picture, colour and transparency alike, done once on the CPU so
// that a blurred view costs nothing per frame. Edges are extended, not faded to transparent.
class GaussianBlur {
public:
    // `sigma` in the picture's own pixels; 0 or less returns the picture unchanged.
    static QImage apply(const QImage& image, qreal sigma);
};
