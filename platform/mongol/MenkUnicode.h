#pragma once

#include <QString>

// Menk glyph codes to standard Unicode Mongolian. Every letter code becomes the Unicode letter of
// its block (a form that the Menk code separates with a vowel separator keeps the U+180E before
// it); Menk punctuation becomes its Unicode counterpart; every other character stays as it is.
// Positional forms are left to the shaping of whoever draws the result.
class MenkUnicode {
public:
    static QString toUnicode(const QString& menk);
    // The Unicode text of one code, or an empty string when the code is no Menk letter or sign.
    static QString forCode(char16_t code);
};
