#include "ime/core/LetterRules.h"

namespace ime::char_convertor {

namespace {

// The rules follow the letter table of the converter one to one: a branch per position and
// context, in the order in which the table lists them.

bool nextIn(const Context& c, std::u16string_view set) {
    return c.next() != 0 && set.find(c.next()) != std::u16string_view::npos;
}
bool nextA(const Context& c) {
    return nextIn(c, u"aoAO");
}
bool nextU(const Context& c) {
    return nextIn(c, u"ouOU");
}
bool nextSmallU(const Context& c) {
    return nextIn(c, u"uU");
}
bool nextC(const Context& c) {
    return Context::isConsonant(c.next());
}
bool rb(const Context& c) {
    return c.isPreviousRoundAnytime();
}
bool rhg(const Context& c) {
    return rb(c) || c.previous() == u'h' || c.previous() == u'g';
}
bool rng(const Context& c) {
    return rb(c) || c.previous() == u'N' || c.previousGlyph() == 0xE2EF;
}
bool mvs(const Context& c) {
    return c.canUseMvs();
}

Forms byLocation(const Context& c, Forms standalone, Forms initial, Forms medial, Forms final) {
    switch (c.location()) {
    case Location::standalone:
        return standalone;
    case Location::initial:
        return initial;
    case Location::medial:
        return medial;
    case Location::final:
        return final;
    }
    return {};
}

Forms ruleA(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE264};
    case Location::initial:
        return {0xE266};
    case Location::medial:
        return {char16_t(rb(c) ? 0xE26D : 0xE26C)};
    case Location::final:
        if (c.hasPreviousGlyph() && isSeparableFinal(c.previousGlyph()))
            return {0xE26A};
        return {char16_t(rb(c) ? 0xE26B : 0xE268)};
    }
    return {};
}

Forms ruleCapitalA(const Context& c) {
    return c.isMedial() ? Forms{0xE26E} : ruleA(c);
}

Forms ruleE(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE270};
    case Location::initial:
        return {0xE271};
    case Location::medial:
        return {char16_t(rhg(c) ? 0xE277 : 0xE276)};
    case Location::final:
        if (c.hasPreviousGlyph() && isSeparableFinal(c.previousGlyph()))
            return {0xE274};
        return {char16_t(rhg(c) ? 0xE275 : 0xE273)};
    }
    return {};
}

Forms ruleCapitalE(const Context& c) {
    return byLocation(c, {0xE2AD}, {0xE2AE}, {0xE2B0}, {0xE2AF});
}

Forms ruleI(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE279, 0xE282};
    case Location::initial:
        return {0xE27A, 0xE280};
    case Location::medial: {
        Forms forms;
        if (c.isNaima())
            forms.add(0xE27E);
        const char16_t p = c.previous();
        if (p == u'a' || p == u'e' || p == u'o' || (p == u'u' && !c.needToothU(c.index() - 1)))
            forms.add(0xE281);
        else if (rb(c))
            forms.add(0xE27F);
        else
            forms.add(0xE27E);
        return forms;
    }
    case Location::final:
        return {char16_t(rhg(c) ? 0xE27C : 0xE27B)};
    }
    return {};
}

Forms ruleO(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE283};
    case Location::initial:
        return {0xE284};
    case Location::medial:
        return {char16_t(rb(c) ? 0xE28A : 0xE289)};
    case Location::final:
        return rb(c) ? Forms{0xE287} : Forms{0xE285, 0xE286};
    }
    return {};
}

Forms ruleCapitalO(const Context& c) {
    switch (c.location()) {
    case Location::initial:
        return {0xE289};
    case Location::medial:
        return {0xE288};
    default:
        return ruleO(c);
    }
}

Forms ruleU(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
    case Location::initial:
        return {0xE2A2};
    case Location::medial:
        if (c.needToothU(c.index()))
            return {char16_t(rhg(c) ? 0xE2AA : 0xE2A9)};
        return {char16_t(rhg(c) ? 0xE292 : 0xE291)};
    case Location::final:
        return rhg(c) ? Forms{0xE2A7, 0xE2A5} : Forms{0xE2A3, 0xE2A4};
    }
    return {};
}

Forms ruleCapitalU(const Context& c) {
    if (!c.isMedial())
        return ruleU(c);
    return rhg(c) ? Forms{0xE2AA} : Forms{0xE2A9, 0xE2A8};
}

Forms ruleN(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE2B3};
    case Location::initial:
        return {0xE2B1};
    case Location::medial:
        if (mvs(c))
            return {0xE2B6};
        if (nextC(c) || nextIn(c, u"AOU"))
            return {0xE2B8};
        return {0xE2B7};
    case Location::final:
        return {0xE2B5};
    }
    return {};
}

Forms ruleNg(const Context& c) {
    return byLocation(c, {0xE2BC}, {0xE2BC}, {0xE2BC}, {0xE2BB});
}

// b, p, f, k and K share one shape of rule: a rounded form before o/u in the first two places.
template <char16_t standalone, char16_t initialU, char16_t initial, char16_t medialU, char16_t medial,
          char16_t final>
Forms roundRule(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {standalone};
    case Location::initial:
        return {nextU(c) ? initialU : initial};
    case Location::medial:
        return {nextU(c) ? medialU : medial};
    case Location::final:
        return {final};
    }
    return {};
}

Forms ruleH(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE2D2};
    case Location::initial:
        if (nextA(c))
            return {0xE2CE};
        return {char16_t(nextSmallU(c) ? 0xE2D4 : 0xE2D0)};
    case Location::medial:
        if (nextA(c))
            return {char16_t(mvs(c) ? 0xE2D6 : 0xE2D8)};
        return {char16_t(nextSmallU(c) ? 0xE2DD : 0xE2DA)};
    case Location::final:
        return {0xE2D6};
    }
    return {};
}

Forms ruleCapitalH(const Context& c) {
    return byLocation(c, {0xE345}, {0xE345}, {0xE347}, {0xE346});
}

// Masculine or feminine g: decided by the vowels before it, and by the word's class before a
// consonant; a foreign letter earlier in the word makes it feminine.
Forms ruleG(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE2E4};
    case Location::initial:
        if (nextA(c))
            return {0xE2E1};
        return {char16_t(nextSmallU(c) ? 0xE2E6 : 0xE2E3)};
    case Location::medial: {
        if (nextC(c)) {
            const bool masculine =
                (c.hasAOBefore() || c.isMaleWord()) && !c.findForeignLetterPrevious(c.index() - 1);
            return {char16_t(masculine ? 0xE2EE : 0xE2EF)};
        }
        if (nextA(c))
            return {char16_t(mvs(c) ? 0xE2E9 : 0xE2EA)};
        return {char16_t(nextSmallU(c) ? 0xE2ED : 0xE2EB)};
    }
    case Location::final: {
        const bool masculine = c.hasAOBefore() && !c.findForeignLetterPrevious(c.index() - 1);
        return {char16_t(masculine ? 0xE2E7 : 0xE2E8)};
    }
    }
    return {};
}

Forms ruleM(const Context& c) {
    if (!c.isMedial())
        return byLocation(c, {0xE2F2}, {0xE2F1}, {}, {0xE2F3});
    Forms forms{char16_t(rng(c) ? 0xE2F6 : 0xE2F4)};
    if (mvs(c))
        forms.add(0xE2F3);
    return forms;
}

Forms ruleL(const Context& c) {
    if (!c.isMedial())
        return byLocation(c, {0xE2F8}, {0xE2F7}, {}, {0xE2F9});
    Forms forms;
    if (mvs(c))
        forms.add(0xE2F9);
    forms.add(rng(c) ? 0xE2FC : 0xE2FA);
    return forms;
}

Forms ruleCapitalL(const Context& c) {
    const char16_t inner = rng(c) ? 0xE34D : 0xE34C;
    return byLocation(c, {0xE34B}, {0xE34B}, {inner}, {inner});
}

Forms ruleS(const Context& c) {
    return byLocation(c, {0xE2FE}, {0xE2FD}, {0xE301}, {0xE2FF});
}

Forms ruleX(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE304};
    case Location::initial:
        return {char16_t(c.next() == u'i' ? 0xE2FD : 0xE303)};
    case Location::medial:
        if (c.isJixiye())
            return {0xE306, 0xE301};
        return {char16_t(c.next() == u'i' ? 0xE301 : 0xE306)};
    case Location::final:
        return {0xE305};
    }
    return {};
}

Forms ruleCapitalX(const Context& c) {
    return byLocation(c, {0xE304}, {0xE303}, {0xE306}, {0xE305});
}

Forms ruleT(const Context& c) {
    return byLocation(c, {0xE309}, {0xE308}, {0xE30B, 0xE30C}, {0xE30A});
}

Forms ruleD(const Context& c) {
    switch (c.location()) {
    case Location::standalone:
        return {0xE310};
    case Location::initial:
        return {char16_t(c.word().size() == 2 ? 0xE310 : 0xE30E)};
    case Location::medial:
        return {char16_t(nextC(c) ? 0xE314 : 0xE313)};
    case Location::final:
        return {0xE311, 0xE312};
    }
    return {};
}

// Only at the start of a word: anywhere else the letter has no form and is dropped.
Forms ruleCapitalD(const Context& c) {
    return byLocation(c, {0xE310}, {0xE310}, {}, {});
}

Forms ruleQ(const Context& c) {
    return byLocation(c, {0xE315}, {0xE315}, {0xE317}, {0xE316});
}

Forms ruleJ(const Context& c) {
    return byLocation(c, {0xE318}, {0xE319}, {0xE31D}, {0xE31B});
}

Forms ruleY(const Context& c) {
    if (!c.isMedial())
        return byLocation(c, {0xE31E}, {0xE31E}, {}, {0xE31B});
    Forms forms;
    if (mvs(c))
        forms.add(0xE31F);
    forms.add(0xE320);
    return forms;
}

Forms ruleR(const Context& c) {
    if (!c.isMedial())
        return byLocation(c, {0xE322}, {0xE323}, {}, {0xE325});
    Forms forms{0xE327};
    if (mvs(c))
        forms.add(0xE325);
    return forms;
}

Forms ruleW(const Context& c) {
    if (!c.isMedial())
        return byLocation(c, {0xE329}, {0xE329}, {}, {0xE32A});
    Forms forms{0xE32C};
    if (mvs(c))
        forms.add(0xE32B);
    return forms;
}

Forms ruleC(const Context& c) {
    return byLocation(c, {0xE33F}, {0xE33F}, {0xE341}, {0xE340});
}
Forms ruleZ(const Context& c) {
    return byLocation(c, {0xE342}, {0xE342}, {0xE344}, {0xE343});
}
Forms ruleCapitalR(const Context& c) {
    return byLocation(c, {0xE348}, {0xE348}, {0xE349}, {0xE34A});
}
Forms ruleCapitalZ(const Context&) {
    return {0xE34E};
}
Forms ruleCapitalC(const Context&) {
    return {0xE34F};
}

} // namespace

Converters::Converters() {
    _rules[u'a'] = ruleA;
    _rules[u'A'] = ruleCapitalA;
    _rules[u'e'] = ruleE;
    _rules[u'E'] = ruleCapitalE;
    _rules[u'i'] = ruleI;
    _rules[u'o'] = ruleO;
    _rules[u'O'] = ruleCapitalO;
    // "v" and "V" are typed for the same letter as "o" and "O".
    _rules[u'v'] = ruleO;
    _rules[u'V'] = ruleCapitalO;
    _rules[u'u'] = ruleU;
    _rules[u'U'] = ruleCapitalU;
    _rules[u'n'] = ruleN;
    _rules[u'N'] = ruleNg;
    _rules[u'b'] = roundRule<0xE2C1, 0xE2C2, 0xE2C1, 0xE2C6, 0xE2C5, 0xE2C3>;
    _rules[u'p'] = roundRule<0xE2C8, 0xE2C9, 0xE2C8, 0xE2CC, 0xE2CB, 0xE2CA>;
    _rules[u'h'] = ruleH;
    _rules[u'H'] = ruleCapitalH;
    _rules[u'g'] = ruleG;
    _rules[u'm'] = ruleM;
    _rules[u'l'] = ruleL;
    _rules[u'L'] = ruleCapitalL;
    _rules[u's'] = ruleS;
    _rules[u'x'] = ruleX;
    _rules[u'X'] = ruleCapitalX;
    _rules[u't'] = ruleT;
    _rules[u'd'] = ruleD;
    _rules[u'D'] = ruleCapitalD;
    _rules[u'q'] = ruleQ;
    _rules[u'j'] = ruleJ;
    _rules[u'y'] = ruleY;
    _rules[u'r'] = ruleR;
    _rules[u'w'] = ruleW;
    _rules[u'f'] = roundRule<0xE32D, 0xE32E, 0xE32D, 0xE331, 0xE330, 0xE32F>;
    _rules[u'k'] = roundRule<0xE333, 0xE334, 0xE333, 0xE337, 0xE336, 0xE335>;
    _rules[u'K'] = roundRule<0xE339, 0xE33A, 0xE339, 0xE33D, 0xE33C, 0xE33B>;
    _rules[u'c'] = ruleC;
    _rules[u'z'] = ruleZ;
    _rules[u'R'] = ruleCapitalR;
    _rules[u'Z'] = ruleCapitalZ;
    _rules[u'C'] = ruleCapitalC;
}

const Converters& converters() {
    static const Converters table;
    return table;
}

bool isSeparableFinal(char16_t glyph) {
    switch (glyph) {
    case 0xE2B6:
    case 0xE2D6:
    case 0xE2D7:
    case 0xE2E9:
    case 0xE2F3:
    case 0xE2F9:
    case 0xE2FF:
    case 0xE305:
    case 0xE31C:
    case 0xE31F:
    case 0xE325:
    case 0xE32B:
        return true;
    default:
        return false;
    }
}

} // namespace ime::char_convertor
