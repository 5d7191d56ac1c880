#include "MenkUnicode.h"

#include "HbFont.h"
#include "MenkGlyphIndex.h"
#include "MenkGlyphTable.h"
#include "MenkUnicodeShaping.h"
#include "MongolLog.h"

#include <QResource>

#include <array>
#include <string_view>

namespace {

constexpr char16_t kFirst = 0xE234;
constexpr char16_t kLast = 0xE34F;

constexpr std::array<std::u16string_view, kLast - kFirst + 1> kTable = {
#include "MenkUnicodeTable.inc"
};

std::u16string_view lookup(char16_t code) {
    if (code < kFirst || code > kLast)
        return {};
    return kTable[code - kFirst];
}

QString perCode(QStringView menk) {
    QString out;
    out.reserve(menk.size());
    for (const QChar ch : menk) {
        const std::u16string_view text = lookup(ch.unicode());
        if (text.empty())
            out.append(ch);
        else
            out.append(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
    }
    return out;
}

} // namespace

struct MenkUnicode::Shaping {
    explicit Shaping(QByteArray font)
        : noto(std::move(font))
        , index(noto) {}
    mongol::HbFont noto;
    mongol::MenkGlyphIndex index;
};

MenkUnicode::MenkUnicode()
    : MenkUnicode(bundledNotoFont()) {}

MenkUnicode::MenkUnicode(QByteArray notoFont)
    : _shaping(std::make_unique<Shaping>(std::move(notoFont))) {
    if (!isValid())
        qCWarning(lcMongol) << "no usable Noto Sans Mongolian font: Menk <-> Unicode goes code by code";
}

MenkUnicode::~MenkUnicode() = default;

bool MenkUnicode::isValid() const {
    return _shaping->noto.isValid() && _shaping->index.isValid();
}

QString MenkUnicode::unicode(QStringView menk) const {
    if (!isValid())
        return perCode(menk);
    return mongol::menk_unicode::toUnicode(_shaping->noto, _shaping->index, menk);
}

QString MenkUnicode::menk(QStringView unicode) const {
    if (!isValid())
        return unicode.toString();
    return mongol::menk_unicode::toMenk(_shaping->noto, _shaping->index, unicode);
}

QString MenkUnicode::toUnicode(const QString& menk) {
    return MenkUnicode().unicode(menk);
}

QString MenkUnicode::toMenk(const QString& unicode) {
    return MenkUnicode().menk(unicode);
}

QString MenkUnicode::forCode(char16_t code) {
    const std::u16string_view text = lookup(code);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QByteArray MenkUnicode::bundledNotoFont() {
    // Stored uncompressed: the shaper reads the bytes where they lie.
    const QResource resource(QStringLiteral(":/tavelo/fonts/NotoSansMongolian-Regular.ttf"));
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    return resource.uncompressedData();
}
