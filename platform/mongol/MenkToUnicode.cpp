#include "HbFont.h"
#include "MenkGlyphIndex.h"
#include "MenkGlyphTable.h"
#include "MenkUnicodeShaping.h"

#include <array>
#include <vector>

namespace mongol::menk_unicode {

namespace {

constexpr char16_t kMvs = 0x180E;
constexpr char16_t kZwj = 0x200D;
constexpr char16_t kNarrowSpace = 0x202F;
constexpr char16_t kMenkNarrowSpace = 0xE263;
constexpr std::array<char16_t, 3> kFvs = {0x180B, 0x180C, 0x180D};

using Glyphs = std::vector<std::uint32_t>;

// The Unicode spellings worth trying for one code, the likeliest first: the plain letter (the
// cleanest text where the font's own rules already give the form), the spelling the table was
// made with, the letter with each variation selector, and for final a and e the separated
// forms. Then letters whose forms look the same (where Noto has no such form of the code's own
// letter: medial i after a vowel drawn like y), and last, at the word's edges, a zero width
// joiner that keeps a joined form alone (a word that starts with a medial form).
std::vector<std::u16string> spellingsOf(char16_t code, bool first, bool last) {
    const menk_table::Letter& entry = *menk_table::letter(code);
    const char16_t letter = entry.letter;
    std::vector<std::u16string> out;
    auto add = [&](std::u16string spelling) {
        for (const auto& known : out)
            if (known == spelling)
                return;
        out.push_back(std::move(spelling));
    };
    auto addLetter = [&](char16_t other) {
        add(std::u16string(1, other));
        for (const char16_t fvs : kFvs)
            add(std::u16string{other, fvs});
    };
    const std::u16string table(entry.spelling);
    const bool ownLetter = table.find(letter) != std::u16string::npos;
    add(std::u16string(1, letter));
    if (ownLetter)
        add(table);
    addLetter(letter);
    if (letter == 0x1820 || letter == 0x1821) {
        add(std::u16string{kMvs, letter});
        for (const char16_t fvs : kFvs)
            add(std::u16string{kMvs, letter, fvs});
    }
    if (!ownLetter)
        add(table);
    for (const char16_t other : entry.lookAlikeLetters)
        addLetter(other);
    const std::size_t plain = out.size();
    const std::u16string zwj(1, kZwj);
    for (int edges = 1; edges <= 3; ++edges) {
        const bool before = edges & 1, after = edges & 2;
        if ((before && !first) || (after && !last))
            continue;
        for (std::size_t i = 0; i < plain; ++i)
            if (out[i].front() != kMvs)
                add((before ? zwj : std::u16string()) + out[i] + (after ? zwj : std::u16string()));
    }
    return out;
}

class RunSpeller {
public:
    RunSpeller(const HbFont& noto, const MenkGlyphIndex& index, std::u16string_view run,
               bool afterNarrowSpace)
        : _noto(noto)
        , _index(index)
        , _run(run)
        , _afterNarrowSpace(afterNarrowSpace)
        , _target(run.size())
        , _choice(run.size(), 0)
        , _givenUp(run.size(), false) {
        for (const MenkGlyph& glyph : index.glyphsOf(run))
            _target[std::size_t(glyph.index)].push_back(glyph.glyph);
        for (std::size_t k = 0; k < run.size(); ++k)
            _spellings.push_back(spellingsOf(run[k], k == 0, k + 1 == run.size()));
    }

    std::u16string spell() {
        const int n = int(_run.size());
        for (int p = 0; p < n; ++p)
            choose(p, p == n - 1);
        return text();
    }

private:
    std::u16string text() const {
        std::u16string out;
        for (std::size_t k = 0; k < _run.size(); ++k)
            out += _spellings[k][_choice[k]];
        return out;
    }

    // The glyphs of the current spellings, grouped by the code they belong to.
    std::vector<Glyphs> shapeCurrent() const {
        std::u16string text;
        std::vector<int> codeAt;
        if (_afterNarrowSpace) {
            text.push_back(kNarrowSpace);
            codeAt.push_back(-1);
        }
        for (std::size_t k = 0; k < _run.size(); ++k) {
            const std::u16string& spelling = _spellings[k][_choice[k]];
            text += spelling;
            codeAt.insert(codeAt.end(), spelling.size(), int(k));
        }
        std::vector<Glyphs> groups(_run.size());
        for (const ShapedGlyph& glyph : _noto.shape(text)) {
            const int k = glyph.cluster < codeAt.size() ? codeAt[glyph.cluster] : -1;
            if (k >= 0)
                groups[std::size_t(k)].push_back(_index.canonical(glyph.glyph));
        }
        return groups;
    }

    // How many codes up to `last` draw what they should; -1 when one that counts does not.
    int score(const std::vector<Glyphs>& groups, int last, bool strict) const {
        int matched = 0;
        for (int j = 0; j <= last; ++j) {
            if (_givenUp[std::size_t(j)])
                continue;
            if (groups[std::size_t(j)] == _target[std::size_t(j)])
                ++matched;
            else if (strict)
                return -1;
        }
        return matched;
    }

    // Picks the spelling of code p. The glyph of a code can hang on its next neighbour's
    // spelling, so a spelling that keeps everything before p right is taken when nothing makes
    // p right too (the next step checks p again), and when nothing keeps the codes before p right
    // the previous code's spelling is tried again together with p's.
    void choose(int p, bool last) {
        const std::size_t at = std::size_t(p);
        int lagged = -1;
        int bestScore = -1;
        std::pair<std::size_t, std::size_t> best{p > 0 ? _choice[at - 1] : 0, 0};
        for (std::size_t c = 0; c < _spellings[at].size(); ++c) {
            _choice[at] = c;
            const auto groups = shapeCurrent();
            if (score(groups, p, true) >= 0)
                return;
            if (lagged < 0 && !last && score(groups, p - 1, true) >= 0)
                lagged = int(c);
            const int loose = score(groups, p, false);
            if (loose > bestScore) {
                bestScore = loose;
                best = {p > 0 ? _choice[at - 1] : 0, c};
            }
        }
        if (lagged >= 0) {
            _choice[at] = std::size_t(lagged);
            return;
        }
        if (p > 0 && !_givenUp[at - 1]) {
            const std::size_t kept = _choice[at - 1];
            for (std::size_t b = 0; b < _spellings[at - 1].size(); ++b) {
                if (b == kept)
                    continue;
                _choice[at - 1] = b;
                for (std::size_t c = 0; c < _spellings[at].size(); ++c) {
                    _choice[at] = c;
                    const auto groups = shapeCurrent();
                    if (score(groups, last ? p : p - 1, true) >= 0)
                        return;
                    const int loose = score(groups, p, false);
                    if (loose > bestScore) {
                        bestScore = loose;
                        best = {b, c};
                    }
                }
            }
            _choice[at - 1] = kept;
        }
        // No spelling gives this part of the word: keep the closest, and stop checking the codes
        // that stay wrong so that the rest of the word is still matched.
        if (p > 0)
            _choice[at - 1] = best.first;
        _choice[at] = best.second;
        const auto groups = shapeCurrent();
        for (int j = 0; j <= p; ++j)
            if (groups[std::size_t(j)] != _target[std::size_t(j)] && (j < p || last))
                _givenUp[std::size_t(j)] = true;
    }

    const HbFont& _noto;
    const MenkGlyphIndex& _index;
    std::u16string_view _run;
    bool _afterNarrowSpace;
    std::vector<Glyphs> _target;
    std::vector<std::vector<std::u16string>> _spellings;
    std::vector<std::size_t> _choice;
    std::vector<bool> _givenUp;
};

} // namespace

QString toUnicode(const HbFont& noto, const MenkGlyphIndex& index, QStringView menk) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(menk.utf16()), std::size_t(menk.size()));
    QString out;
    out.reserve(menk.size() + menk.size() / 4);
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t code = text[i];
        if (menk_table::isLetter(code)) {
            std::size_t end = i;
            while (end < text.size() && menk_table::isLetter(text[end]))
                ++end;
            const bool afterNarrowSpace =
                i > 0 && (text[i - 1] == kMenkNarrowSpace || text[i - 1] == kNarrowSpace);
            const std::u16string spelled =
                RunSpeller(noto, index, text.substr(i, end - i), afterNarrowSpace).spell();
            out.append(reinterpret_cast<const QChar*>(spelled.data()), qsizetype(spelled.size()));
            i = end;
            continue;
        }
        const menk_table::Punctuation* punctuation = menk_table::punctuationOf(code);
        out.append(QChar(punctuation ? punctuation->unicode : code));
        ++i;
    }
    return out;
}

} // namespace mongol::menk_unicode
