/*
 * Maps each Menk letter glyph from 0xE264 to 0xE34F to a short look-alike key. A candidate's
 * signature is built by joining the keys of its code units, and anything outside the range is
 * passed through unchanged. Glyphs that share a key draw alike, so equal signatures mark
 * candidates that look the same. MenkSpelling uses this to find, among the converter's candidates,
 * the one matching its own glyph string.
 */
#include "ime/core/ShapeUtil.h"

#include <array>

namespace ime {

namespace {

// Indexed by code − E264; one entry per glyph of the letter blocks.
constexpr std::array<QStringView, ShapeUtil::lastLetter - ShapeUtil::firstLetter + 1> shapeKeys = {
    u"12", u"13",  u"10",  u"1",   u"2",  u"3",  u"3",  u"03",  u"0",   u"0",  u"00", u"0",  // E264
    u"13", u"1",   u"10",  u"2",   u"3",  u"03", u"0",  u"0",   u"0",   u"17", u"14", u"7",  // E270
    u"*",  u"04",  u"4",   u"4",   u"4",  u"44", u"7",  u"15",  u"15",  u"6",  u"5",  u"5",  // E27C
    u"05", u"5",   u"5",   u"15",  u"15", u"6",  u"5",  u"5",   u"05",  u"5",  u"5",  u"18", // E288
    u"16", u"154", u"6",   u"8",   u"8",  u"5",  u"5",  u"054", u"54",  u"54", u"5",  u"5",  // E294
    u"18", u"16",  u"154", u"6",   u"8",  u"8",  u"5",  u"5",   u"054", u"54", u"54", u"5",  // E2A0
    u"5",  u"1c",  u"1b",  u"c",   u"b",  u"a",  u"1",  u"a",   u"1",   u"2",  u"+",  u"9",  // E2AC
    u"0",  u"9",   u"0",   u"043", u"0i", u"0i", u"0i", u"9",   u"0",   u"d",  u"d",  u"e",  // E2B8
    u"53", u"d",   u"d",   u"d",   u"f",  u"f",  u"l",  u"f",   u"f",   u"f",  u"g",  u"h",  // E2C4
    u"i",  u"^",   u"g",   u"h",   u"i",  u"^",  u"j",  u"k",   u"00",  u"99", u"i",  u"^",  // E2D0
    u"00", u"i",   u"^",   u"i",   u"^",  u"h",  u"g",  u"i",   u"h",   u"g",  u"i",  u"j",  // E2DC
    u"43", u"k",   u"99",  u"i",   u"99", u"i",  u"00", u"i",   u"i",   u"m",  u"m",  u"%",  // E2E8
    u"n",  u"n",   u"n",   u"o",   u"o",  u"&",  u"p",  u"p",   u"p",   u"q",  u"q",  u"q",  // E2F4
    u"2",  u"q",   u"q",   u"s",   u"s",  u"s",  u"s",  u"s",   u"r",   u"r",  u"r",  u"u",  // E300
    u"r",  u"r",   u"r",   u"r",   u"u",  u"52", u"u",  u"u",   u"50",  u"v",  u"v",  u"v",  // E30C
    u"4",  u"4",   u"4",   u"w",   u"7",  u"w",  u"y",  u"7",   u"y",   u"4",  u"t",  u"t",  // E318
    u"t",  u"z",   u"t",   u"t",   u"t",  u"b",  u"c",  u"6",   u"b",   u"!",  u"!",  u"$",  // E324
    u"!",  u"!",   u"!",   u"z",   u"z",  u"z",  u"z",  u"z",   u"z",   u"z",  u"z",  u"?",  // E330
    u"z",  u"z",   u"z",   u"x",   u"x",  u"x",  u"x",  u"x",   u"x",   u"1@", u"@",  u"@",  // E33C
    u"#",  u"#",   u"#",   u"o@",  u"p@", u"p@", u"@",  u"55",                               // E348
};

} // namespace

QStringView ShapeUtil::shapeOf(char16_t unit) {
    // Units outside the letter range have no key, and the empty view tells callers to keep the
    // unit itself.
    if (unit < firstLetter || unit > lastLetter)
        return {};
    // The offset from the first letter is the index: 0xE264 gives the first entry, "12", and
    // 0xE34F the last of the 236, "55".
    return shapeKeys[unit - firstLetter];
}

QString ShapeUtil::getCharShape(const QString& text) {
    // Only one-unit texts are looked up; a longer text comes back as is, even if every unit is a
    // letter.
    if (text.size() != 1)
        return text;
    const QStringView key = shapeOf(text.at(0).unicode());
    // A unit with no key, such as a space or a Latin letter, returns the original text.
    return key.isEmpty() ? text : key.toString();
}

void ShapeUtil::appendSignature(QString& out, QStringView candidate) {
    for (const QChar ch : candidate) {
        const QStringView key = shapeOf(ch.unicode());
        // Non-letters stay in the signature as themselves.
        if (key.isEmpty())
            out.append(ch);
        else
            out.append(key);
    }
}

QString ShapeUtil::signature(QStringView candidate) {
    QString out;
    // Twice the length is only an allocation hint; keys run from one to three characters.
    out.reserve(candidate.size() * 2);
    appendSignature(out, candidate);
    return out;
}

} // namespace ime
