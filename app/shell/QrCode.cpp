#include "shell/QrCode.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

struct CodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct InputDeleter {
    void operator()(QRinput* input) const { QRinput_free(input); }
};

} // namespace

QrCode QrCode::encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRinput, InputDeleter> input(QRinput_new2(0, QR_ECLEVEL_L));
    if (!input)
        return {};
    // libqrencode refuses a zero-length segment; a code without segments is the empty text.
    if (!bytes.isEmpty() && QRinput_append(input.get(), QR_MODE_8, int(bytes.size()),
                                           reinterpret_cast<const unsigned char*>(bytes.constData())) != 0)
        return {};
    std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeInput(input.get()));
    if (!code)
        return {};
    QrCode result;
    result._width = code->width;
    result._modules.resize(code->width * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        result._modules[i] = code->data[i] & 1;
    return result;
}

QImage QrCode::render(int pixels, QColor color) const {
    if (pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto edge = [this, pixels](int module) { return int(qint64(module) * pixels / _width); };
    for (int y = 0; y < _width; ++y) {
        const int top = edge(y);
        const int bottom = edge(y + 1);
        for (int x = 0; x < _width; ++x) {
            if (dark(x, y)) {
                const int left = edge(x);
                painter.fillRect(left, top, edge(x + 1) - left, bottom - top, color);
            }
        }
    }
    return image;
}
