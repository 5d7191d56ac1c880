#include "ime/core/CharConvertor.h"

#include "ime/core/Context.h"
#include "ime/core/LetterRules.h"
#include "ime/core/ShapeUtil.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace ime::char_convertor {

namespace {

// Runs the rules once along the first-form chain and drops letters whose rule gives nothing
// there, again from the start after each drop. Whether a rule gives nothing never depends on
// the candidate being extended, so this settles the text exactly as the full expansion would,
// without redoing a large expansion for every dropped letter.
void dropLettersWithoutForm(QString& text) {
    const Converters& rules = converters();
    bool restart = true;
    while (restart) {
        restart = false;
        const WordFacts facts(text);
        char16_t previousGlyph = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Rule rule = rules.find(text.at(i).unicode());
            const Forms forms = rule ? rule(Context(text, i, previousGlyph, facts)) : Forms{};
            if (forms.isEmpty()) {
                text.remove(i, 1);
                restart = true;
                break;
            }
            previousGlyph = forms[0];
        }
    }
}

} // namespace

const QHash<QString, QString>& memoryWords() {
    static const QHash<QString, QString> words = [] {
        const QString yin = QStringLiteral(u"\uE321\uE27E\uE2B5");
        const QString un = QStringLiteral(u"\uE291\uE2B5");
        const QString u = QStringLiteral(u"\uE28D");
        const QString gi = QStringLiteral(u"\uE321\uE27B");
        const QString iyer = QStringLiteral(u"\uE27E\uE321\uE26C\uE325");
        const QString ien = QStringLiteral(u"\uE27E\uE321\uE26C\uE2B5");
        return QHash<QString, QString>{
            {QStringLiteral("yin"), yin},
            {QStringLiteral("in"), yin},
            {QStringLiteral("un"), un},
            {QStringLiteral("on"), un},
            {QStringLiteral("n"), u},
            {QStringLiteral("o"), u},
            {QStringLiteral("u"), u},
            {QStringLiteral("gi"), gi},
            {QStringLiteral("yi"), gi},
            {QStringLiteral("iyer"), iyer},
            {QStringLiteral("ier"), iyer},
            {QStringLiteral("ien"), ien},
            {QStringLiteral("iyen"), ien},
            {QStringLiteral("dagan"), QStringLiteral(u"\uE310\uE26C\uE2EA\uE26C\uE2B5")},
            {QStringLiteral("degen"), QStringLiteral(u"\uE310\uE276\uE2EB\uE277\uE2B5")},
        };
    }();
    return words;
}

Conversion algorithmSuggestion(QStringView input) {
    const Converters& rules = converters();
    QString text = input.toString();
    text.replace(QStringLiteral("ng"), QStringLiteral("N"));
    text.removeIf([&rules](QChar ch) { return !rules.contains(ch.unicode()); });
    dropLettersWithoutForm(text);

    // Every candidate has exactly one glyph per letter, so they are kept as the rows of one
    // grid: extending a candidate writes one cell and a new branch copies one row, with no
    // allocation per glyph (a long pathological input extends thousands of them per letter).
    const qsizetype length = text.size();
    std::vector<char16_t> grid(static_cast<std::size_t>(length));
    qsizetype rows = 1;
    const WordFacts facts(text);
    for (qsizetype i = 0; i < length; ++i) {
        const Rule rule = rules.find(text.at(i).unicode());
        // Within one letter the rule's answer depends only on the glyph before it, and the
        // candidates end in very few distinct glyphs: ask once per glyph, not per candidate.
        std::array<std::pair<char16_t, Forms>, 4> asked;
        std::size_t askedCount = 0;
        // Candidates appended below already carry this letter.
        const qsizetype count = rows;
        for (qsizetype k = 0; k < count; ++k) {
            const std::size_t row = std::size_t(k * length);
            const char16_t previousGlyph = i == 0 ? 0 : grid[row + std::size_t(i) - 1];
            Forms forms;
            bool known = false;
            for (std::size_t a = 0; a < askedCount && !known; ++a) {
                if (asked[a].first == previousGlyph) {
                    forms = asked[a].second;
                    known = true;
                }
            }
            if (!known) {
                forms = rule(Context(text, i, previousGlyph, facts));
                if (askedCount < asked.size())
                    asked[askedCount++] = {previousGlyph, forms};
            }
            if (forms.isEmpty())
                continue; // cannot happen after dropLettersWithoutForm(); keeps the loop safe
            for (int f = 1; f < forms.size() && rows < maxCandidates; ++f) {
                const std::size_t branch = std::size_t(rows * length);
                grid.resize(branch + std::size_t(length));
                std::copy_n(grid.begin() + std::ptrdiff_t(row), i, grid.begin() + std::ptrdiff_t(branch));
                grid[branch + std::size_t(i)] = forms[f];
                ++rows;
            }
            grid[row + std::size_t(i)] = forms[0];
        }
    }
    QStringList candidates;
    candidates.reserve(rows);
    for (qsizetype k = 0; k < rows; ++k)
        candidates.append(QString(reinterpret_cast<const QChar*>(grid.data() + k * length), length));
    return {text, candidates};
}

Conversion suggestion(QStringView input) {
    Conversion result = algorithmSuggestion(input);
    QStringList& list = result.candidates;
    const auto fixed = memoryWords().constFind(input.toString());
    if (fixed != memoryWords().cend())
        list.prepend(fixed.value());
    if (list.size() == 1 && list.front().isEmpty())
        list.clear();

    list = mergeLookAlikes(std::move(list));
    return result;
}

QStringList mergeLookAlikes(QStringList candidates) {
    // The later candidate wins, in the place of the first.
    QHash<QString, qsizetype> placeOfShape;
    placeOfShape.reserve(candidates.size());
    QStringList merged;
    merged.reserve(candidates.size());
    QString key;
    key.reserve(candidates.isEmpty() ? 0 : candidates.front().size() * 3);
    for (QString& candidate : candidates) {
        key.clear();
        ShapeUtil::appendSignature(key, candidate);
        const auto found = placeOfShape.constFind(key);
        if (found != placeOfShape.cend()) {
            merged[found.value()] = std::move(candidate);
        } else {
            placeOfShape.insert(key, merged.size());
            merged.append(std::move(candidate));
        }
    }
    return merged;
}

QString firstCandidate(QStringView latin) {
    const Conversion conversion = suggestion(latin);
    return conversion.candidates.isEmpty() ? QString() : conversion.candidates.front();
}

} // namespace ime::char_convertor
