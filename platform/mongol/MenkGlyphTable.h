#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What every Menk code draws, in glyphs of Noto Sans Mongolian 2.001: the table the bundled
// font is built from (tools/menkfont/menk_glyphs.json), compiled in.
namespace mongol::menk_table {

inline constexpr char16_t kFirstLetter = 0xE264;
inline constexpr char16_t kLastLetter = 0xE34F;

// How sure the table is of a code's meaning; the smaller, the surer.
enum class Confidence : std::uint8_t { Rule, Inferred, Guess };

struct Component {
    std::string_view glyph; // Noto glyph name
    int dx = 0;
    int dy = 0;
};

struct Letter {
    char16_t code = 0;
    char16_t letter = 0; // the Unicode letter of the code's block
    int advance = 0;
    Confidence confidence = Confidence::Guess;
    // The Unicode text that shaped to this glyph when the table was made (joiners left out).
    std::u16string_view spelling;
    bool spellingAfterNarrowSpace = false; // ... and it did so right after U+202F
    // Other Mongolian letters with a form that looks like this code's glyph (alone or joined).
    std::u16string_view lookAlikeLetters;
    std::span<const Component> components;
};

struct Ligature {
    char16_t first = 0;
    char16_t second = 0;
    std::string_view glyph;
};

struct Punctuation {
    char16_t code = 0;
    std::string_view glyph;
    char16_t unicode = 0;
};

// A Noto glyph and the group of glyphs it looks exactly like (same outline and advance).
struct LookAlike {
    std::string_view glyph;
    int group = 0;
};

inline bool isLetter(char16_t code) {
    return code >= kFirstLetter && code <= kLastLetter;
}

// The entry of a letter code, or nullptr for any other character.
const Letter* letter(char16_t code);
std::span<const Letter> letters();
std::span<const Ligature> ligatures();
std::span<const Punctuation> punctuation();
std::span<const LookAlike> lookAlikes();
// The punctuation entry of a Menk code, or nullptr.
const Punctuation* punctuationOf(char16_t code);

} // namespace mongol::menk_table
