#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

// A QR code (error correction L, the smallest version that holds the text, 8-bit data) as a
// grid of modules, and its picture: dark square modules on a transparent ground, no quiet zone.
class QrCode {
public:
    // Encodes the text's UTF-8 bytes; the empty text gives a code without data. A text too long
    // for any version gives an empty code (width 0).
    static QrCode encode(const QString& text);

    int width() const { return _width; }
    bool isEmpty() const { return _width == 0; }
    bool dark(int x, int y) const { return _modules.at(y * _width + x) != 0; }

    // The code filling a square of `pixels` device pixels. Module edges fall on whole pixels,
    // so every module is sharp at any size; modules differ by at most one pixel in size.
    QImage render(int pixels, QColor color = Qt::black) const;

private:
    int _width = 0;
    QVector<quint8> _modules;
};
