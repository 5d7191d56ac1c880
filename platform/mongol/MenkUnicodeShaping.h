#pragma once

#include <QString>
#include <QStringView>

namespace mongol {

class HbFont;
class MenkGlyphIndex;

// The two directions of the Menk <-> Unicode converter, over a Noto Sans Mongolian font and the
// Menk glyph table resolved against it (MenkUnicode holds both).
namespace menk_unicode {

// Each run of Menk letters becomes the Unicode spelling that Noto shapes into the glyphs the
// bundled Menk font draws for the run: per letter the first of its spellings (the plain letter,
// the table's spelling, the letter with a variation selector or after a vowel separator) that
// makes the word's glyphs match, checked with the neighbours in place. A run no spelling
// matches keeps the spellings that match the most of it. Punctuation becomes its Unicode
// counterpart; everything else stays as it is.
QString toUnicode(const HbFont& noto, const MenkGlyphIndex& index, QStringView menk);

// The text shaped with Noto, and its glyphs read back as the Menk codes that draw them. Text
// that no Menk code draws (Latin, digits, spaces, other scripts) stays as it is.
QString toMenk(const HbFont& noto, const MenkGlyphIndex& index, QStringView unicode);

} // namespace menk_unicode
} // namespace mongol
