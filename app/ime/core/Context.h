#pragma once

#include <QStringView>

namespace ime::char_convertor {

enum class Location { standalone, initial, medial, final };

// Facts about the whole word that several letters ask for. They do not depend on the
// candidate being extended, so one conversion pass works them out once instead of once per
// candidate and letter (a long pathological input would otherwise rescan itself millions of times).
class WordFacts {
public:
    explicit WordFacts(QStringView word);

    bool isMaleWord() const { return _maleWord; }
    qsizetype jixiyeIndex() const { return _jixiyeIndex; }
    qsizetype naimaIndex() const { return _naimaIndex; }
    // Lowest position of a foreign letter, or -1 when the word has none.
    qsizetype firstForeignIndex() const { return _firstForeign; }
    // Lowest position of a lower-case "a" or "o", or -1.
    qsizetype firstAOIndex() const { return _firstAO; }

private:
    bool _maleWord = false;
    qsizetype _jixiyeIndex = -1;
    qsizetype _naimaIndex = -1;
    qsizetype _firstForeign = -1;
    qsizetype _firstAO = -1;
};

// One letter of the word under conversion, as the letter rules see it.
class Context {
public:
    // previousGlyph is 0 at the start of a candidate (no glyph yet).
    Context(QStringView word, qsizetype index, char16_t previousGlyph, const WordFacts& facts);

    QStringView word() const { return _word; }
    qsizetype index() const { return _index; }
    bool hasPreviousGlyph() const { return _previousGlyph != 0; }
    char16_t previousGlyph() const { return _previousGlyph; }
    // The neighbouring letters; 0 stands for "" at either end.
    char16_t previous() const { return _previous; }
    char16_t next() const { return _next; }

    Location location() const;
    bool isInitial() const { return location() == Location::initial; }
    bool isMedial() const { return location() == Location::medial; }
    bool canUseMvs() const;
    bool isMaleWord() const { return _facts.isMaleWord(); }
    bool isJixiye() const;
    bool isNaima() const;
    bool isPreviousRoundAnytime() const;
    bool findForeignLetterPrevious(qsizetype n) const;
    bool needToothU(qsizetype n) const;
    // Some lower-case "a" or "o" stands before this letter.
    bool hasAOBefore() const;

    static bool isConsonant(char16_t letter);
    static bool isForeignLetter(char16_t letter);

private:
    QStringView _word;
    qsizetype _index;
    char16_t _previousGlyph;
    char16_t _previous;
    char16_t _next;
    const WordFacts& _facts;
};

} // namespace ime::char_convertor
