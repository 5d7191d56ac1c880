#include "MenkUnicode.h"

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

} // namespace

QString MenkUnicode::forCode(char16_t code) {
    const std::u16string_view text = lookup(code);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QString MenkUnicode::toUnicode(const QString& menk) {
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
