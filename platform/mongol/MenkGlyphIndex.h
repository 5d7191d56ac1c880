#pragma once

#include "MenkGlyphTable.h"

#include <QHash>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mongol {

class HbFont;

// A glyph the bundled Menk font draws, as the Noto glyph it is made of (the first of the glyphs
// that look exactly like it, see canonical()): `index` is the position in the Menk text of the
// code it belongs to (a joined pair counts as its first code's).
struct MenkGlyph {
    std::uint32_t glyph = 0;
    int index = 0;
    int x = 0;
};

// The Menk glyph table resolved against one Noto Sans Mongolian font: what a Menk text draws,
// in that font's glyphs, and back from glyphs to the Menk codes that draw them.
class MenkGlyphIndex {
public:
    explicit MenkGlyphIndex(const HbFont& noto);

    // False when a glyph of the table is missing from the font (another Noto release).
    bool isValid() const { return _valid; }

    // The glyphs of a Menk text: letters by the table, consonant + vowel pairs joined as the
    // bundled font joins them, punctuation by its glyph; other characters give no glyph.
    std::vector<MenkGlyph> glyphsOf(std::u16string_view menk) const;

    // The letter code(s) drawing the glyphs that start `glyphs`: one code, or the pair of a
    // joined glyph (canonical glyphs). Among codes that draw the same, those of the given Unicode letters
    // come first, then the surer ones. `length` is how many glyphs the match takes; 0 for none.
    struct Match {
        char16_t first = 0;
        char16_t second = 0;
        int length = 0;
    };
    Match codesFor(std::span<const std::uint32_t> glyphs, std::u16string_view letters) const;

    // The first of the Noto glyphs that look exactly like this one: glyphs compare by look.
    std::uint32_t canonical(std::uint32_t glyph) const { return _canonical.value(glyph, glyph); }

    // The Menk punctuation code drawn with this glyph (canonical), or 0.
    char16_t punctuationFor(std::uint32_t glyph) const { return _punctuationByGlyph.value(glyph, 0); }

private:
    struct Choice {
        char16_t first = 0;
        char16_t second = 0;
    };
    static quint64 key(std::uint32_t first, std::uint32_t second = 0xFFFFFFFF) {
        return (quint64(first) << 32) | second;
    }
    Choice pick(const QList<Choice>& choices, std::u16string_view letters) const;

    const HbFont& _noto;
    bool _valid = true;
    std::vector<std::vector<std::uint32_t>> _letterGlyphs; // per letter code, from kFirstLetter
    QHash<std::uint32_t, std::uint32_t> _ligatureOf;       // (first code << 16 | second) -> glyph
    QHash<std::uint32_t, int> _ligatureAdvance;
    QHash<char16_t, std::uint32_t> _punctuationGlyph;
    QHash<std::uint32_t, char16_t> _punctuationByGlyph;
    QHash<quint64, QList<Choice>> _codesByGlyphs; // one or two glyphs -> codes drawing them
    QHash<std::uint32_t, std::uint32_t> _canonical;
};

} // namespace mongol
