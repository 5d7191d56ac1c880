#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class MenkUnicode;
namespace mongol {
class MenkLook;
}

// The share of words whose Menk and Unicode forms look the same, over word lists made from the
// input method's own rules: what `tavelo-ime share` prints and the converter's test holds to.
namespace look_share {

// One word in its three written forms.
struct Word {
    QString latin;
    QString menk;    // as the input method writes it
    QString unicode; // as a Unicode keyboard writes it: one letter per key, the vowel separator
                     // before a separated final
};

struct WordLists {
    QVector<Word> words;   // the word database's words in their database form
    QVector<Word> forms;   // every form the candidate bar offers for those words
    QVector<Word> letters; // every letter key alone, first, last and between vowels, in every form
                           // the letter rules give
    QStringList errors;
};

// From the word list of the word database (tools/imedb/words.txt).
WordLists makeLists(const QString& wordListPath);

// A Latin word as a Unicode keyboard types it.
QString nominalUnicode(const QString& latin, bool separatedFinal);

struct Counts {
    int total = 0;
    int menkToUnicode = 0;       // Menk shows like its Unicode
    int unicodeToMenk = 0;       // pasted Unicode shows like the Menk it becomes
    int unicodeRoundTrip = 0;    // ... and that Menk's Unicode shows like the pasted text
    QStringList menkFailures;    // "latin: the glyphs of each side" where Menk -> Unicode differs
    QStringList unicodeFailures; // ... where Unicode -> Menk differs
};

using ToUnicode = std::function<QString(const QString&)>;

// Counts one list. `toUnicode` is the Menk -> Unicode conversion under test (the converter's, or
// the old code-by-code one); the Unicode -> Menk side always uses `converter`.
Counts count(const QVector<Word>& list, const mongol::MenkLook& look, const MenkUnicode& converter,
             const ToUnicode& toUnicode);

} // namespace look_share
