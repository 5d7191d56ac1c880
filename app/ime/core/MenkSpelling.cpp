/*
 * Spells a Latin word in one fixed way. It runs each letter's rule over the normalised text and
 * picks one glyph per letter, then returns the candidate from suggestion() whose look-alike
 * signature matches that glyph string.
 */
#include "ime/core/MenkSpelling.h"

#include "ime/core/CharConvertor.h"
#include "ime/core/Context.h"
#include "ime/core/LetterRules.h"
#include "ime/core/ShapeUtil.h"

namespace ime::menk_spelling {

namespace {

using namespace ime::char_convertor;

bool isSeparatingForm(char16_t glyph) {
    switch (glyph) {
    case 0xE2F3: // m
    case 0xE2F9: // l
    case 0xE31F: // y
    case 0xE325: // r
    case 0xE32B: // w
        return true;
    default:
        return false;
    }
}

char16_t chooseForm(const Context& context, const Forms& forms, bool separatedFinal) {
    if (forms.size() == 1)
        return forms[0];
    const char16_t letter = context.word().at(context.index()).unicode();
    // Medial "t" is settled by the next letter alone, before the separated-final test.
    if (letter == u't' && context.isMedial())
        return Context::isConsonant(context.next()) ? 0xE30B : 0xE30C;
    // Takes the first form whose separating status equals separatedFinal. When none matches, or
    // the letter is not medial or cannot use the separator, the first form stands.
    if (context.isMedial() && context.canUseMvs()) {
        for (char16_t glyph : forms) {
            if (isSeparatingForm(glyph) == separatedFinal)
                return glyph;
        }
    }
    return forms[0];
}

} // namespace

QString preferredCandidate(QStringView latin, bool separatedFinal) {
    const Conversion conversion = suggestion(latin);
    if (conversion.candidates.isEmpty())
        return {};
    if (memoryWords().contains(latin.toString()))
        return conversion.candidates.front();

    const QString& text = conversion.text;
    const WordFacts facts(text);
    QString wanted;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Rule rule = converters().find(text.at(i).unicode());
        // Each letter's context sees the glyph just chosen for the previous letter, or 0 at the
        // start.
        const Context context(text, i, wanted.isEmpty() ? char16_t(0) : wanted.back().unicode(), facts);
        const Forms forms = rule ? rule(context) : Forms{};
        // A letter with no rule or no form ends the walk, and the first candidate is returned
        // instead.
        if (forms.isEmpty())
            return conversion.candidates.front();
        wanted.append(QChar(chooseForm(context, forms, separatedFinal)));
    }
    // The bar shows one candidate per look: return that one, so the database and the bar agree.
    const QString shape = ShapeUtil::signature(wanted);
    for (const QString& candidate : conversion.candidates) {
        if (ShapeUtil::signature(candidate) == shape)
            return candidate;
    }
    // Reached only when no candidate has the same signature.
    return wanted;
}

} // namespace ime::menk_spelling
