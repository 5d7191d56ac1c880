#pragma once

#include "HbFont.h"

#include <QByteArray>
#include <QStringView>

#include <vector>

namespace mongol {

// Whether a Menk text drawn with the bundled Menk font and a Unicode text drawn with Noto Sans
// Mongolian look the same: each is shaped with HarfBuzz in its own font, and the outlines of
// its glyphs, placed along the line, are compared point by point. Independent of the glyph
// table: the Menk side is what the built font itself draws.
class MenkLook {
public:
    MenkLook(QByteArray menkFont, QByteArray notoFont);
    // Over the fonts the program bundles.
    MenkLook();

    bool isValid() const { return _menk.isValid() && _noto.isValid(); }
    bool same(QStringView menk, QStringView unicode) const;

    std::vector<int> menkOutline(QStringView menk) const { return outline(_menk, menk); }
    std::vector<int> unicodeOutline(QStringView unicode) const { return outline(_noto, unicode); }
    // The glyph names each side draws, for messages.
    QString menkGlyphNames(QStringView menk) const { return names(_menk, menk); }
    QString unicodeGlyphNames(QStringView unicode) const { return names(_noto, unicode); }

    static QByteArray bundledMenkFont();

private:
    static std::vector<int> outline(const HbFont& font, QStringView text);
    static QString names(const HbFont& font, QStringView text);

    HbFont _menk;
    HbFont _noto;
};

} // namespace mongol
