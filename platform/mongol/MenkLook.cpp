#include "MenkLook.h"

#include "MenkUnicode.h"

#include <QResource>
#include <QStringList>

namespace mongol {

namespace {

std::u16string_view view(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

} // namespace

MenkLook::MenkLook(QByteArray menkFont, QByteArray notoFont)
    : _menk(std::move(menkFont))
    , _noto(std::move(notoFont)) {}

MenkLook::MenkLook()
    : MenkLook(bundledMenkFont(), MenkUnicode::bundledNotoFont()) {}

bool MenkLook::same(QStringView menk, QStringView unicode) const {
    return isValid() && menkOutline(menk) == unicodeOutline(unicode);
}

std::vector<int> MenkLook::outline(const HbFont& font, QStringView text) {
    std::vector<int> out;
    for (const ShapedGlyph& glyph : font.shape(view(text)))
        font.appendOutline(glyph.glyph, glyph.x, glyph.y, out);
    return out;
}

QString MenkLook::names(const HbFont& font, QStringView text) {
    QStringList out;
    for (const ShapedGlyph& glyph : font.shape(view(text)))
        out.append(font.glyphName(glyph.glyph));
    return out.join(u' ');
}

QByteArray MenkLook::bundledMenkFont() {
    const QResource resource(QStringLiteral(":/tavelo/fonts/OnonSans.ttf"));
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    return resource.uncompressedData();
}

} // namespace mongol
