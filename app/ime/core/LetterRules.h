#pragma once

#include "ime/core/Context.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ime::char_convertor {

// The forms one letter may take in one place, in order; empty when the letter has no form
// there. No rule offers more than two.
class Forms {
public:
    Forms() = default;
    Forms(std::initializer_list<char16_t> glyphs) {
        for (char16_t g : glyphs)
            add(g);
    }
    void add(char16_t glyph) {
        if (_count < _glyphs.size())
            _glyphs[_count++] = glyph;
    }
    bool isEmpty() const { return _count == 0; }
    int size() const { return int(_count); }
    char16_t operator[](int i) const { return _glyphs[std::size_t(i)]; }
    const char16_t* begin() const { return _glyphs.data(); }
    const char16_t* end() const { return _glyphs.data() + _count; }
    friend bool operator==(const Forms& a, const Forms& b) {
        return a._count == b._count && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::array<char16_t, 3> _glyphs{};
    std::size_t _count = 0;
};

using Rule = Forms (*)(const Context&);

// The letter rules, keyed by Latin key. A constant table indexed by the key's code: every
// key is ASCII, so anything outside it simply has no rule.
class Converters {
public:
    Converters();
    // nullptr when the character has no rule.
    Rule find(char16_t key) const { return key < _rules.size() ? _rules[key] : nullptr; }
    bool contains(char16_t key) const { return find(key) != nullptr; }
    // The keys with a rule, in table order.
    static constexpr std::u16string_view keys = u"aAeEioOvVuUnNbphHgmlLsxXtdDqjywfkKczRZC";

private:
    std::array<Rule, 128> _rules{};
};

// Built once, on first use.
const Converters& converters();

// Final "a" or "e" after one of these glyphs takes its separated form.
bool isSeparableFinal(char16_t glyph);

} // namespace ime::char_convertor
