#include "ime/core/CharConvertor.h"

#include "ime/core/Context.h"
#include "ime/core/LetterRules.h"
#include "ime/core/ShapeUtil.h"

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

    QStringList candidates{QString()};
    const WordFacts facts(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Rule rule = rules.find(text.at(i).unicode());
        // Candidates appended below already carry this letter.
        const qsizetype count = candidates.size();
        for (qsizetype k = 0; k < count; ++k) {
            QString& s = candidates[k];
            const char16_t previousGlyph = s.isEmpty() ? 0 : s.back().unicode();
            const Forms forms = rule(Context(text, i, previousGlyph, facts));
            if (forms.isEmpty())
                continue; // cannot happen after dropLettersWithoutForm(); keeps the loop safe
            for (int f = 1; f < forms.size() && candidates.size() < maxCandidates; ++f) {
                QString branch = candidates[k];
                branch.append(QChar(forms[f]));
                candidates.append(std::move(branch));
            }
            candidates[k].append(QChar(forms[0]));
        }
    }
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
