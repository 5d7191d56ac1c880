#include "LookShare.h"

#include "WordList.h"
#include "ime/core/CharConvertor.h"
#include "ime/core/MenkSpelling.h"
#include "mongol/MenkLook.h"
#include "mongol/MenkUnicode.h"

#include <QSet>

namespace look_share {

namespace {

// The keys of the input method's transcription and the Unicode letters they stand for.
struct KeyLetter {
    char16_t key;
    char16_t letter;
};
constexpr KeyLetter kKeyLetters[] = {
    {u'a', 0x1820}, {u'e', 0x1821}, {u'i', 0x1822}, {u'o', 0x1823}, {u'v', 0x1823}, {u'u', 0x1826},
    {u'E', 0x1827}, {u'n', 0x1828}, {u'N', 0x1829}, {u'b', 0x182A}, {u'p', 0x182B}, {u'h', 0x182C},
    {u'g', 0x182D}, {u'm', 0x182E}, {u'l', 0x182F}, {u's', 0x1830}, {u'x', 0x1831}, {u't', 0x1832},
    {u'd', 0x1833}, {u'q', 0x1834}, {u'j', 0x1835}, {u'y', 0x1836}, {u'r', 0x1837}, {u'w', 0x1838},
    {u'f', 0x1839}, {u'k', 0x183A}, {u'K', 0x183B}, {u'c', 0x183C}, {u'z', 0x183D}, {u'H', 0x183E},
    {u'R', 0x183F}, {u'L', 0x1840}, {u'Z', 0x1841}, {u'C', 0x1842},
};

char16_t unicodeOfKey(QChar key) {
    for (const KeyLetter& entry : kKeyLetters)
        if (entry.key == key.unicode())
            return entry.letter;
    return key.unicode();
}

const QString kLetterKeys = QStringLiteral("aeiouEnNbphgmlsxtdqjyrwfkKczHRLZC");

void addWord(QVector<Word>& list, QSet<QString>& seen, const QString& latin, const QString& menk,
             bool separatedFinal) {
    if (menk.isEmpty() || seen.contains(menk))
        return;
    seen.insert(menk);
    list.append({latin, menk, nominalUnicode(latin, separatedFinal)});
}

} // namespace

QString nominalUnicode(const QString& latin, bool separatedFinal) {
    QString typed = latin;
    typed.replace(QStringLiteral("ng"), QStringLiteral("N"));
    QString out;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const bool last = i == typed.size() - 1;
        if (separatedFinal && last && (typed[i] == u'a' || typed[i] == u'e'))
            out.append(QChar(0x180E));
        out.append(QChar(unicodeOfKey(typed[i])));
    }
    return out;
}

WordLists makeLists(const QString& wordListPath) {
    WordLists lists;
    const WordList source = readWordList(wordListPath);
    lists.errors = source.errors;
    QSet<QString> seenWords, seenForms, seenLetters;
    for (const WordEntry& entry : source.entries) {
        addWord(lists.words, seenWords, entry.latin,
                ime::menk_spelling::preferredCandidate(entry.latin, entry.separatedFinal),
                entry.separatedFinal);
        for (const QString& form : ime::char_convertor::suggestion(entry.latin).candidates)
            addWord(lists.forms, seenForms, entry.latin, form, false);
    }
    const QString vowels = QStringLiteral("aeiou");
    for (const QChar key : kLetterKeys) {
        QStringList latins = {QString(key)};
        for (const QChar vowel : vowels) {
            latins << QString(key) + vowel << QString(vowel) + key << QString(vowel) + key + vowel;
        }
        for (const QString& latin : latins)
            for (const QString& form : ime::char_convertor::algorithmSuggestion(latin).candidates)
                addWord(lists.letters, seenLetters, latin, form, false);
    }
    return lists;
}

Counts count(const QVector<Word>& list, const mongol::MenkLook& look, const MenkUnicode& converter,
             const ToUnicode& toUnicode) {
    Counts counts;
    for (const Word& word : list) {
        ++counts.total;
        const QString unicode = toUnicode(word.menk);
        if (look.same(word.menk, unicode))
            ++counts.menkToUnicode;
        else
            counts.menkFailures.append(
                QStringLiteral("%1: Menk %2 | Unicode %3")
                    .arg(word.latin, look.menkGlyphNames(word.menk), look.unicodeGlyphNames(unicode)));
        const QString menk = converter.menk(word.unicode);
        if (!look.same(menk, word.unicode)) {
            counts.unicodeFailures.append(
                QStringLiteral("%1: Unicode %2 | Menk %3")
                    .arg(word.latin, look.unicodeGlyphNames(word.unicode), look.menkGlyphNames(menk)));
            continue;
        }
        ++counts.unicodeToMenk;
        if (look.unicodeOutline(converter.unicode(menk)) == look.unicodeOutline(word.unicode))
            ++counts.unicodeRoundTrip;
    }
    return counts;
}

} // namespace look_share
