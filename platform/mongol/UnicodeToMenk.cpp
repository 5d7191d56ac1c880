#include "HbFont.h"
#include "MenkGlyphIndex.h"
#include "MenkGlyphTable.h"
#include "MenkUnicodeShaping.h"

#include <QStringList>

#include <algorithm>
#include <span>
#include <vector>

namespace mongol::menk_unicode {

namespace {

bool isMongolianLetter(char16_t ch) {
    return ch >= 0x1820 && ch <= 0x18AA;
}

// Characters that shape into nothing of their own: variation selectors, the vowel separator,
// joiners. They have no Menk code; their effect is in the glyphs around them.
bool isFormatCharacter(char16_t ch) {
    return (ch >= 0x180B && ch <= 0x180F) || ch == 0x200C || ch == 0x200D;
}

enum class Form { Isolated, Initial, Medial, Final };

// The letters and forms a Noto glyph name stands for ("u1820.medV1", "u182A_1820.ini").
struct NamedGlyph {
    std::vector<char16_t> letters;
    Form form = Form::Isolated;
};

NamedGlyph parseName(const QString& name) {
    NamedGlyph out;
    if (!name.startsWith(u'u'))
        return out;
    const qsizetype dot = name.indexOf(u'.');
    const QStringList letters = name.mid(1, dot < 0 ? -1 : dot - 1).split(u'_');
    for (const QString& letter : letters) {
        bool ok = false;
        const uint value = letter.toUInt(&ok, 16);
        if (!ok || value > 0xFFFF || !isMongolianLetter(char16_t(value)))
            return {};
        out.letters.push_back(char16_t(value));
    }
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    if (suffix.startsWith(u"ini"))
        out.form = Form::Initial;
    else if (suffix.startsWith(u"med"))
        out.form = Form::Medial;
    else if (suffix.startsWith(u"fin"))
        out.form = Form::Final;
    return out;
}

Form formOfCode(const menk_table::Letter& entry) {
    return parseName(QString::fromLatin1(entry.components.front().glyph.data(),
                                         qsizetype(entry.components.front().glyph.size())))
        .form;
}

// The surest code of a letter in a form, for a glyph that no Menk code draws: the reader sees
// the letter in its place, if not in that exact shape. Where the Menk codes have no such form
// (a standalone b is written with the initial one) the nearest form serves.
constexpr Form kNearest[4][4] = {
    {Form::Isolated, Form::Initial, Form::Final, Form::Medial},
    {Form::Initial, Form::Isolated, Form::Medial, Form::Final},
    {Form::Medial, Form::Initial, Form::Final, Form::Isolated},
    {Form::Final, Form::Medial, Form::Isolated, Form::Initial},
};

char16_t codeForForm(char16_t letter, Form form) {
    for (const Form wanted : kNearest[int(form)]) {
        char16_t best = 0;
        menk_table::Confidence bestConfidence = menk_table::Confidence::Guess;
        for (const menk_table::Letter& entry : menk_table::letters()) {
            if (entry.letter != letter || formOfCode(entry) != wanted)
                continue;
            if (!best || entry.confidence < bestConfidence) {
                best = entry.code;
                bestConfidence = entry.confidence;
            }
        }
        if (best)
            return best;
    }
    return 0;
}

// "u182D.medV2" -> "u182D.med", "u1820.V1" -> "u1820": the letter's form without its variant.
QString plainForm(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return name;
    QString suffix = name.mid(dot + 1);
    for (const QString& form :
         {QStringLiteral("ini"), QStringLiteral("med"), QStringLiteral("fin"), QStringLiteral("iso")})
        if (suffix.startsWith(form))
            return name.left(dot + 1) + form;
    return name.left(dot);
}

} // namespace

QString toMenk(const HbFont& noto, const MenkGlyphIndex& index, QStringView unicode) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(unicode.utf16()),
                                   std::size_t(unicode.size()));
    const std::vector<ShapedGlyph> shaped = noto.shape(text);
    // Where each glyph's characters end: at the next glyph's cluster (clusters rise
    // monotonically), which also takes in the variation selectors the shaping removed.
    std::vector<std::size_t> ends(shaped.size(), text.size());
    for (std::size_t g = shaped.size(); g-- > 1;)
        ends[g - 1] = shaped[g].cluster > shaped[g - 1].cluster ? shaped[g].cluster : ends[g];
    std::vector<std::uint32_t> glyphs;
    glyphs.reserve(shaped.size());
    for (const ShapedGlyph& glyph : shaped)
        glyphs.push_back(index.canonical(glyph.glyph));

    QString out;
    out.reserve(unicode.size());
    auto copy = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!isFormatCharacter(text[i]))
                out.append(QChar(text[i]));
    };
    auto lettersIn = [&](std::size_t from, std::size_t to) {
        std::u16string letters;
        for (std::size_t i = from; i < to; ++i)
            if (isMongolianLetter(text[i]))
                letters.push_back(text[i]);
        return letters;
    };
    std::size_t done = 0;
    std::size_t g = 0;
    while (g < shaped.size()) {
        const std::size_t from = shaped[g].cluster;
        if (from > done)
            copy(done, from);
        const std::size_t start = std::max(from, done);
        const std::size_t reach = ends[std::min(g + 1, shaped.size() - 1)];
        const MenkGlyphIndex::Match match =
            index.codesFor(std::span(glyphs).subspan(g), lettersIn(from, std::max(reach, ends[g])));
        if (match.length > 0) {
            out.append(QChar(match.first));
            if (match.second)
                out.append(QChar(match.second));
            g += std::size_t(match.length);
            done = std::max(done, ends[g - 1]);
            continue;
        }
        done = std::max(done, ends[g]);
        if (const char16_t punctuation = index.punctuationFor(glyphs[g])) {
            out.append(QChar(punctuation));
            ++g;
            continue;
        }
        // A form the Menk codes lack: the plain form of the same letters, else each letter in
        // its place (a joined pair the Menk font does not join becomes two codes).
        const QString name = noto.glyphName(shaped[g].glyph);
        const QString plainName = plainForm(name);
        if (plainName != name) {
            const std::uint32_t plain = index.canonical(noto.glyphByName(plainName.toStdString()));
            const MenkGlyphIndex::Match match =
                plain ? index.codesFor(std::span(&plain, 1), lettersIn(from, ends[g]))
                      : MenkGlyphIndex::Match{};
            if (match.length > 0) {
                out.append(QChar(match.first));
                if (match.second)
                    out.append(QChar(match.second));
                ++g;
                continue;
            }
        }
        const NamedGlyph named = parseName(name);
        QString codes;
        if (named.letters.size() == 1) {
            codes.append(QChar(codeForForm(named.letters[0], named.form)));
        } else if (named.letters.size() == 2) {
            const bool joinedBefore = named.form == Form::Medial || named.form == Form::Final;
            const bool joinedAfter = named.form == Form::Initial || named.form == Form::Medial;
            codes.append(QChar(codeForForm(named.letters[0], joinedBefore ? Form::Medial : Form::Initial)));
            codes.append(QChar(codeForForm(named.letters[1], joinedAfter ? Form::Medial : Form::Final)));
        }
        if (!codes.isEmpty() && !codes.contains(QChar(0)))
            out.append(codes);
        else
            copy(start, ends[g]);
        ++g;
    }
    copy(done, text.size());
    return out;
}

} // namespace mongol::menk_unicode
