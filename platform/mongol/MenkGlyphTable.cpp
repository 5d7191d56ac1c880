#include "MenkGlyphTable.h"

#include <array>

namespace mongol::menk_table {

namespace {

struct MenkLetterRow {
    char16_t code;
    char16_t letter;
    int advance;
    int confidence;
    const char16_t* spelling;
    bool afterNarrowSpace;
    const char16_t* lookAlikeLetters;
    int firstComponent;
    int componentCount;
};
struct MenkComponentRow {
    const char* glyph;
    int dx;
    int dy;
};
struct MenkLigatureRow {
    char16_t first;
    char16_t second;
    const char* glyph;
};
struct MenkLookAlikeRow {
    const char* glyph;
    int group;
};
struct MenkPunctRow {
    char16_t code;
    const char* glyph;
    char16_t unicode;
};

#include "MenkGlyphTable.inc"

constexpr std::size_t kLetterCount = kLastLetter - kFirstLetter + 1;
static_assert(std::size(kLetterRows) == kLetterCount, "one row per letter code");

constexpr auto kComponents = [] {
    std::array<Component, std::size(kComponentRows)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kComponentRows[i].glyph, kComponentRows[i].dx, kComponentRows[i].dy};
    return out;
}();

constexpr auto kLetters = [] {
    std::array<Letter, kLetterCount> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const MenkLetterRow& row = kLetterRows[i];
        out[i] = {row.code,
                  row.letter,
                  row.advance,
                  Confidence(row.confidence),
                  row.spelling,
                  row.afterNarrowSpace,
                  row.lookAlikeLetters,
                  std::span<const Component>(kComponents.data() + row.firstComponent,
                                             std::size_t(row.componentCount))};
    }
    return out;
}();

constexpr auto kLigatures = [] {
    std::array<Ligature, std::size(kLigatureRows)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kLigatureRows[i].first, kLigatureRows[i].second, kLigatureRows[i].glyph};
    return out;
}();

constexpr auto kPunctuation = [] {
    std::array<Punctuation, std::size(kPunctRows)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kPunctRows[i].code, kPunctRows[i].glyph, kPunctRows[i].unicode};
    return out;
}();

constexpr auto kLookAlikes = [] {
    std::array<LookAlike, std::size(kLookAlikeRows)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kLookAlikeRows[i].glyph, kLookAlikeRows[i].group};
    return out;
}();

constexpr bool rowsInCodeOrder() {
    for (std::size_t i = 0; i < kLetterCount; ++i)
        if (kLetterRows[i].code != kFirstLetter + i)
            return false;
    return true;
}
static_assert(rowsInCodeOrder(), "letter rows run from the first letter code to the last");

} // namespace

const Letter* letter(char16_t code) {
    return isLetter(code) ? &kLetters[code - kFirstLetter] : nullptr;
}

std::span<const Letter> letters() {
    return kLetters;
}

std::span<const Ligature> ligatures() {
    return kLigatures;
}

std::span<const Punctuation> punctuation() {
    return kPunctuation;
}

std::span<const LookAlike> lookAlikes() {
    return kLookAlikes;
}

const Punctuation* punctuationOf(char16_t code) {
    for (const Punctuation& entry : kPunctuation)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

} // namespace mongol::menk_table
