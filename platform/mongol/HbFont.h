#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace mongol {

// One glyph of a shaped text, in font units. `cluster` is the UTF-16 offset of the first
// character the glyph was made from.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    int x = 0; // pen position plus the glyph's own offset
    int y = 0;
    int advance = 0;
};

// A font file shaped with HarfBuzz as horizontal Mongolian text (the script's glyphs are drawn
// for horizontal lines and turned for vertical display). Invisible format characters (variation
// selectors, the vowel separator, joiners) leave no glyph behind.
class HbFont {
public:
    // The bytes stay referenced for the font's life; an empty or unreadable file gives a font
    // that is not valid and shapes nothing.
    explicit HbFont(QByteArray data);
    ~HbFont();
    HbFont(const HbFont&) = delete;
    HbFont& operator=(const HbFont&) = delete;

    bool isValid() const;
    int unitsPerEm() const;
    std::vector<ShapedGlyph> shape(std::u16string_view text) const;
    // The glyph of that name, or 0 (the missing glyph).
    std::uint32_t glyphByName(std::string_view name) const;
    QString glyphName(std::uint32_t glyph) const;
    // The glyph's outline at (dx, dy) as a flat list of drawing commands and coordinates.
    void appendOutline(std::uint32_t glyph, int dx, int dy, std::vector<int>& out) const;
    hb_font_t* handle() const { return _font; }

private:
    QByteArray _data;
    hb_blob_t* _blob = nullptr;
    hb_face_t* _face = nullptr;
    hb_font_t* _font = nullptr;
    bool _valid = false;
};

} // namespace mongol
