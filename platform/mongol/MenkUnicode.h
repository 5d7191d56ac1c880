#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

// Menk glyph codes <-> standard Unicode Mongolian, faithful to the look: a Menk text drawn with
// the bundled Menk font and its Unicode text drawn with Noto Sans Mongolian show the same glyphs.
// The Unicode side uses the letters U+1820-U+1842 with the free variation selectors, the vowel
// separator and the narrow no-break space where a form needs them; Menk punctuation becomes its
// Unicode counterpart and every other character stays as it is.
//
// A converter shapes with HarfBuzz and a Noto Sans Mongolian 2.001 file (the one the Menk font
// is built from; the program bundles it). Making one reads the font's tables, so a caller that
// converts often keeps one.
class MenkUnicode {
public:
    // Over the bundled Noto font.
    MenkUnicode();
    // Over the given font file; an unusable file gives a converter that is not valid.
    explicit MenkUnicode(QByteArray notoFont);
    ~MenkUnicode();
    MenkUnicode(const MenkUnicode&) = delete;
    MenkUnicode& operator=(const MenkUnicode&) = delete;

    // False when the font is missing or is not the Noto release the glyph table fits; then
    // unicode() writes one letter per code (forCode) and menk() returns the text unchanged.
    bool isValid() const;
    QString unicode(QStringView menk) const;
    QString menk(QStringView unicode) const;

    // One conversion with a converter over the bundled font.
    static QString toUnicode(const QString& menk);
    static QString toMenk(const QString& unicode);

    // The Unicode letter of a letter code's block (with the vowel separator before the forms
    // written after one), or a punctuation code's counterpart; an empty string for any other
    // character. One code alone, without the forms that its neighbours decide.
    static QString forCode(char16_t code);

    // The bundled Noto Sans Mongolian file.
    static QByteArray bundledNotoFont();

private:
    struct Shaping;
    std::unique_ptr<Shaping> _shaping;
};
