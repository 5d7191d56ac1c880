#include "ime/core/Context.h"

namespace ime::char_convertor {

namespace {

bool isOneOf(char16_t c, std::u16string_view set) {
    return c != 0 && set.find(c) != std::u16string_view::npos;
}

} // namespace

WordFacts::WordFacts(QStringView word) {
    bool hasMale = false;
    bool hasFemale = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word.at(i).unicode();
        hasMale = hasMale || isOneOf(c, u"aoAO");
        hasFemale = hasFemale || isOneOf(c, u"euEU");
        if (_firstForeign < 0 && Context::isForeignLetter(c))
            _firstForeign = i;
        if (_firstAO < 0 && (c == u'a' || c == u'o'))
            _firstAO = i;
    }
    _maleWord = hasMale && !hasFemale;
    _jixiyeIndex = word.indexOf(u"jixiye");
    _naimaIndex = word.indexOf(u"naima");
}

Context::Context(QStringView word, qsizetype index, char16_t previousGlyph, const WordFacts& facts)
    : _word(word)
    , _index(index)
    , _previousGlyph(previousGlyph)
    , _previous(index > 0 ? word.at(index - 1).unicode() : 0)
    , _next(index + 1 < word.size() ? word.at(index + 1).unicode() : 0)
    , _facts(facts) {}

Location Context::location() const {
    if (_previous == 0 && _next == 0)
        return Location::standalone;
    if (_previous == 0)
        return Location::initial;
    if (_next == 0)
        return Location::final;
    return Location::medial;
}

bool Context::canUseMvs() const {
    if (_word.isEmpty())
        return false;
    const char16_t last = _word.back().unicode();
    return (last == u'a' || last == u'e') && _index == _word.size() - 2;
}

bool Context::isJixiye() const {
    return _facts.jixiyeIndex() >= 0 && _index == _facts.jixiyeIndex() + 2;
}

bool Context::isNaima() const {
    return _facts.naimaIndex() >= 0 && _index == _facts.naimaIndex() + 2;
}

bool Context::isPreviousRoundAnytime() const {
    return isOneOf(_previous, u"bpfkK");
}

bool Context::findForeignLetterPrevious(qsizetype n) const {
    if (n < 0)
        return false;
    return _facts.firstForeignIndex() >= 0 && _facts.firstForeignIndex() <= n;
}

bool Context::needToothU(qsizetype n) const {
    if (n < 0 || n >= _word.size() || _word.at(n) != u'u')
        return false;
    return n == 0 || (n == 1 && isConsonant(_word.at(0).unicode()));
}

bool Context::hasAOBefore() const {
    return _facts.firstAOIndex() >= 0 && _facts.firstAOIndex() < _index;
}

bool Context::isConsonant(char16_t letter) {
    return !isOneOf(letter, u"aeiouAEOU");
}

bool Context::isForeignLetter(char16_t letter) {
    return isOneOf(letter, u"wfkKczHRLZC");
}

} // namespace ime::char_convertor
