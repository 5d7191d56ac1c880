#include "MenkGlyphIndex.h"

#include "HbFont.h"
#include "MongolLog.h"

#include <hb.h>

#include <algorithm>

namespace mongol {

namespace {

std::uint32_t pairKey(char16_t first, char16_t second) {
    return (std::uint32_t(first) << 16) | second;
}

} // namespace

MenkGlyphIndex::MenkGlyphIndex(const HbFont& noto)
    : _noto(noto) {
    auto resolve = [&](std::string_view name) {
        const std::uint32_t glyph = _noto.glyphByName(name);
        if (glyph == 0) {
            qCWarning(lcMongol) << "the Noto font lacks the glyph"
                                << QByteArray(name.data(), qsizetype(name.size()));
            _valid = false;
        }
        return glyph;
    };
    _valid = _noto.isValid();
    QHash<int, std::uint32_t> firstOfGroup;
    for (const menk_table::LookAlike& lookAlike : menk_table::lookAlikes()) {
        const std::uint32_t glyph = resolve(lookAlike.glyph);
        const auto first = firstOfGroup.constFind(lookAlike.group);
        if (first == firstOfGroup.cend())
            firstOfGroup.insert(lookAlike.group, glyph);
        else
            _canonical.insert(glyph, *first);
    }
    const auto letters = menk_table::letters();
    _letterGlyphs.resize(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        for (const menk_table::Component& component : letters[i].components)
            _letterGlyphs[i].push_back(canonical(resolve(component.glyph)));
        const auto& glyphs = _letterGlyphs[i];
        const quint64 k = glyphs.size() == 1 ? key(glyphs[0]) : key(glyphs[0], glyphs[1]);
        _codesByGlyphs[k].append({letters[i].code, 0});
    }
    for (const menk_table::Ligature& ligature : menk_table::ligatures()) {
        const std::uint32_t glyph = canonical(resolve(ligature.glyph));
        _ligatureOf.insert(pairKey(ligature.first, ligature.second), glyph);
        _ligatureAdvance.insert(glyph, int(hb_font_get_glyph_h_advance(_noto.handle(), glyph)));
        _codesByGlyphs[key(glyph)].append({ligature.first, ligature.second});
    }
    for (const menk_table::Punctuation& entry : menk_table::punctuation()) {
        const std::uint32_t glyph = canonical(resolve(entry.glyph));
        _punctuationGlyph.insert(entry.code, glyph);
        _punctuationByGlyph.insert(glyph, entry.code);
    }
    // Surer codes first, then in code order: the first choice of equals is stable.
    auto rank = [](const Choice& choice) {
        int worst = int(menk_table::letter(choice.first)->confidence);
        if (choice.second)
            worst = std::max(worst, int(menk_table::letter(choice.second)->confidence));
        return std::make_tuple(worst, choice.first, choice.second);
    };
    for (auto& choices : _codesByGlyphs)
        std::stable_sort(choices.begin(), choices.end(),
                         [&](const Choice& a, const Choice& b) { return rank(a) < rank(b); });
}

std::vector<MenkGlyph> MenkGlyphIndex::glyphsOf(std::u16string_view menk) const {
    std::vector<MenkGlyph> out;
    int pen = 0;
    for (std::size_t i = 0; i < menk.size(); ++i) {
        const char16_t code = menk[i];
        if (menk_table::isLetter(code)) {
            if (i + 1 < menk.size()) {
                const auto ligature = _ligatureOf.constFind(pairKey(code, menk[i + 1]));
                if (ligature != _ligatureOf.cend()) {
                    out.push_back({*ligature, int(i), pen});
                    pen += _ligatureAdvance.value(*ligature);
                    ++i;
                    continue;
                }
            }
            const menk_table::Letter& entry = *menk_table::letter(code);
            const auto& glyphs = _letterGlyphs[code - menk_table::kFirstLetter];
            for (std::size_t c = 0; c < glyphs.size(); ++c)
                out.push_back({glyphs[c], int(i), pen + entry.components[c].dx});
            pen += entry.advance;
        } else if (const auto glyph = _punctuationGlyph.constFind(code); glyph != _punctuationGlyph.cend()) {
            out.push_back({*glyph, int(i), pen});
            pen += int(hb_font_get_glyph_h_advance(_noto.handle(), *glyph));
        }
    }
    return out;
}

MenkGlyphIndex::Choice MenkGlyphIndex::pick(const QList<Choice>& choices, std::u16string_view letters) const {
    // A choice whose codes belong to the text's own letters keeps the letters a reader sees
    // spelt out (ö stays ö where it looks like o); otherwise the surest code.
    auto fits = [&](const Choice& choice) {
        if (letters.empty() || menk_table::letter(choice.first)->letter != letters[0])
            return false;
        return !choice.second ||
               (letters.size() > 1 && menk_table::letter(choice.second)->letter == letters[1]);
    };
    for (const Choice& choice : choices)
        if (fits(choice))
            return choice;
    return choices.front();
}

MenkGlyphIndex::Match MenkGlyphIndex::codesFor(std::span<const std::uint32_t> glyphs,
                                               std::u16string_view letters) const {
    if (glyphs.empty())
        return {};
    if (glyphs.size() > 1) {
        const auto two = _codesByGlyphs.constFind(key(glyphs[0], glyphs[1]));
        if (two != _codesByGlyphs.cend()) {
            const Choice choice = pick(*two, letters);
            return {choice.first, choice.second, 2};
        }
    }
    const auto one = _codesByGlyphs.constFind(key(glyphs[0]));
    if (one == _codesByGlyphs.cend())
        return {};
    const Choice choice = pick(*one, letters);
    return {choice.first, choice.second, 1};
}

} // namespace mongol
