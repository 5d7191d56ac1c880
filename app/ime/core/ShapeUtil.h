#pragma once

#include <QString>
#include <QStringView>

namespace ime {

// Look-alike keys of the Menk letter glyphs. Two candidates whose keys, read glyph by glyph,
// are equal would look the same on screen, so the converter offers only one of them.
class ShapeUtil {
public:
    static constexpr char16_t firstLetter = 0xE264;
    static constexpr char16_t lastLetter = 0xE34F;

    // A one-glyph text inside the letter blocks gives its key; any other text (punctuation,
    // spaces, Latin letters, longer texts) comes back unchanged.
    static QString getCharShape(const QString& text);

    // The key of one code unit, or an empty view when the unit is not a Menk letter.
    static QStringView shapeOf(char16_t unit);

    // Concatenated keys of every code unit of a candidate (non-letters stand for themselves).
    static QString signature(QStringView candidate);
    static void appendSignature(QString& out, QStringView candidate);
};

} // namespace ime
