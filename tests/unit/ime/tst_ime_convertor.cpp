/*
 * Tests the rules that turn typed Latin keys into Menk glyph candidates. suggestion filters and
 * normalises the typed text, then gives candidate glyph strings: spellings from a fixed word list
 * come first, then the spellings built letter by letter by algorithmSuggestion, capped at
 * maxCandidates. mergeLookAlikes and ShapeUtil::signature decide which candidates look the same.
 * MenkLayoutConverter applies the same rules as keys are typed, removed or confirmed, and
 * menk_spelling picks one preferred candidate. Expected glyphs are written as hex code lists and
 * compared through codeList.
 */
#include "ImeTestUtil.h"

#include "ime/core/CharConvertor.h"
#include "ime/core/LetterRules.h"
#include "ime/core/MenkLayoutConverter.h"
#include "ime/core/MenkSpelling.h"
#include "ime/core/ShapeUtil.h"

#include <QSet>
#include <QTest>

using namespace ime;
using namespace ime::char_convertor;

class TestImeConvertor : public QObject {
    Q_OBJECT
private slots:
    void suggestionOfWord_data();
    void suggestionOfWord();
    void algorithmKeepsBranchOrder();
    void anyInputIsSafe_data();
    void anyInputIsSafe();
    void longRunsAreCapped();
    void capKeepsTheFirstCandidates();
    void suggestionsNeverLookAlike();
    void mergeKeepsLaterInFirstPlace();
    void converterFollowsTyping();
    void backspace_data();
    void backspace();
    void confirmClearsEverything();
    void firstCandidateForNames();
    void preferredSpelling_data();
    void preferredSpelling();
};

// Columns: the typed input, the normalised text that is kept, and the candidates in order. In the
// "fixed first" rows, spellings from the fixed word list come before the algorithm's; for example
// "o" gives E28D first, while the algorithm alone gives only E283.
void TestImeConvertor::suggestionOfWord_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("candidates");
    QTest::newRow("a") << "a"
                       << "a"
                       << "E264";
    QTest::newRow("e") << "e"
                       << "e"
                       << "E270";
    QTest::newRow("ab") << "ab"
                        << "ab"
                        << "E266 E2C3";
    QTest::newRow("bayar") << "bayar"
                           << "bayar"
                           << "E2C1 E26D E320 E26C E325";
    QTest::newRow("mongol") << "mongol"
                            << "moNol"
                            << "E2F1 E289 E2BC E289 E2F9";
    QTest::newRow("ene") << "ene"
                         << "ene"
                         << "E271 E2B6 E274";
    QTest::newRow("ere") << "ere"
                         << "ere"
                         << "E271 E327 E273,E271 E325 E274";
    QTest::newRow("yin fixed first") << "yin"
                                     << "yin"
                                     << "E321 E27E E2B5,E31E E27E E2B5";
    QTest::newRow("o fixed first") << "o"
                                   << "o"
                                   << "E28D,E283";
    QTest::newRow("n fixed first") << "n"
                                   << "n"
                                   << "E28D,E2B3";
    QTest::newRow("in fixed first") << "in"
                                    << "in"
                                    << "E321 E27E E2B5,E27A E2B5,E280 E2B5";
    QTest::newRow("dagan fixed first") << "dagan"
                                       << "dagan"
                                       << "E310 E26C E2EA E26C E2B5,E30E E26C E2EA E26C E2B5";
    QTest::newRow("degen fixed first") << "degen"
                                       << "degen"
                                       << "E310 E276 E2EB E277 E2B5,E30E E276 E2EB E277 E2B5";
    // Keys with no rule are dropped from the text as well as from the glyphs.
    QTest::newRow("letter without rule removed") << "aB"
                                                 << "a"
                                                 << "E264";
    QTest::newRow("jixiye") << "jixiye"
                            << "jixiye"
                            << "E319 E27E E306 E27E E31F E274,E319 E27E E301 E27E E31F E274,"
                               "E319 E27E E306 E27E E320 E273,E319 E27E E301 E27E E320 E273";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("only letters without rule") << "123"
                                               << ""
                                               << "";
    // "ng" becomes the single letter "N", and one glyph is written for it.
    QTest::newRow("ng is one letter") << "ng"
                                      << "N"
                                      << "E2BC";
    // Joining happens before removal, so the "B" between them keeps "n" and "g" apart even after
    // it is dropped.
    QTest::newRow("ng joined before removal only") << "nBg"
                                                   << "ng"
                                                   << "E2B1 E2E8";
    // "D" survives only as the first letter of the text; the medial, final and second occurrences
    // are removed.
    QTest::newRow("medial D dropped") << "aDa"
                                      << "aa"
                                      << "E266 E268";
    QTest::newRow("final D dropped") << "aD"
                                     << "a"
                                     << "E264";
    QTest::newRow("initial D kept") << "Dab"
                                    << "Dab"
                                    << "E310 E26C E2C3";
    QTest::newRow("second D dropped") << "DD"
                                      << "D"
                                      << "E310";
    // The non-ASCII letter and the emoji are removed like any key without a rule.
    QTest::newRow("non-ascii removed") << QStringLiteral(u"s\u00E4in\U0001F600") << "sin"
                                       << "E2FD E27E E2B5";
    // The text becomes "yi", but only the algorithm's spelling appears. Compare the backspace row
    // for "yit", which gives the fixed spelling E321 E27B first: fixed words match the text only
    // when it was typed as it stands.
    QTest::newRow("fixed word only as typed") << "yiB"
                                              << "yi"
                                              << "E31E E27B";
    QTest::newRow("final o after b") << "bo"
                                     << "bo"
                                     << "E2C2 E287";
    QTest::newRow("final o two forms") << "to"
                                       << "to"
                                       << "E308 E285,E308 E286";
}

void TestImeConvertor::suggestionOfWord() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, candidates);
    const Conversion result = suggestion(input);
    QCOMPARE(result.text, text);
    QCOMPARE(codeList(result.candidates), candidates);
}

void TestImeConvertor::algorithmKeepsBranchOrder() {
    // The second form of a letter is appended at the end; later letters extend every candidate in place.
    const Conversion result = algorithmSuggestion(QStringLiteral("atato"));
    QCOMPARE(codeList(result.candidates),
             QStringLiteral("E266 E30B E26C E30B E285,E266 E30C E26C E30B E285,E266 E30B E26C E30C E285,"
                            "E266 E30C E26C E30C E285,E266 E30B E26C E30B E286,E266 E30C E26C E30B E286,"
                            "E266 E30B E26C E30C E286,E266 E30C E26C E30C E286"));
    // The fixed words are not the algorithm's business, nor is an empty list.
    QCOMPARE(codeList(algorithmSuggestion(QStringLiteral("o")).candidates), QStringLiteral("E283"));
    // On empty input the algorithm still gives one empty candidate, while suggestion gives an
    // empty list.
    QCOMPARE(algorithmSuggestion(QString()).candidates, QStringList{QString()});
}

// Inputs include long runs, a 12-character mix repeated 15 times (180 keys), lone surrogate
// halves, glyphs that are already Menk, every layout key in both orders, and NUL characters.
void TestImeConvertor::anyInputIsSafe_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("200 letters") << QString(200, u'a');
    QTest::newRow("200 mixed") << QStringLiteral("Qmongol9ngD-\u00E9").repeated(15);
    QString surrogates = QStringLiteral(u"\U0001F3B5a\U0001F3B5");
    surrogates.append(QChar(0xD800)).append(u'b').append(QChar(0xDC00));
    QTest::newRow("emoji and lone surrogates") << surrogates;
    QTest::newRow("menk glyphs") << QStringLiteral(u"\uE264\uE2C3\uE34F");
    QTest::newRow("all keys") << QStringLiteral("aAeEioOvVuUnNbphHgmlLsxXtdDqjywfkKczRZC");
    QTest::newRow("all keys reversed") << QStringLiteral("CZRzcKkfwyjqDdtXxsLlmgHhpbNnUuVvOoiEeAa");
    QTest::newRow("only D") << QString(50, u'D');
    QTest::newRow("nul characters") << QString(3, QChar(0));
}

// Rules checked for any input: the kept text has only keys that have converters, each candidate
// has one glyph per kept letter, all within the letter range, the list respects the cap, and the
// list is empty exactly when the text is.
void TestImeConvertor::anyInputIsSafe() {
    QFETCH(QString, input);
    const Conversion result = suggestion(input);
    for (const QChar ch : result.text)
        QVERIFY(converters().contains(ch.unicode()));
    for (const QString& candidate : result.candidates) {
        QCOMPARE(candidate.size(), result.text.size());
        for (const QChar ch : candidate)
            QVERIFY(ch.unicode() >= ShapeUtil::firstLetter && ch.unicode() <= ShapeUtil::lastLetter);
    }
    QVERIFY(result.candidates.size() <= maxCandidates);
    QCOMPARE(result.candidates.isEmpty(), result.text.isEmpty());
}

void TestImeConvertor::longRunsAreCapped() {
    // Twelve letters of two forms each: 2^12 candidates, exactly the cap.
    const QString twelve = QStringLiteral("i") + QString(10, u't') + QStringLiteral("o");
    QCOMPARE(algorithmSuggestion(twelve).candidates.size(), 4096);
    // Thirteen would be 8192: only the first 4096 are kept.
    const QString thirteen = QStringLiteral("i") + QString(11, u't') + QStringLiteral("o");
    QCOMPARE(algorithmSuggestion(thirteen).candidates.size(), maxCandidates);
    // Two hundred t go far beyond the cap and still stop at maxCandidates.
    QCOMPARE(algorithmSuggestion(QString(200, u't')).candidates.size(), maxCandidates);
}

void TestImeConvertor::capKeepsTheFirstCandidates() {
    // Without the cap, "at…to" with 13 medial t gives 2^14 candidates; the capped list must be
    // their first 4096 in order: the first 2^12 t-branches, each with the first final form.
    const QString word = QStringLiteral("a") + QString(13, u't') + QStringLiteral("o");
    const QStringList capped = algorithmSuggestion(word).candidates;
    QCOMPARE(capped.size(), maxCandidates);
    QSet<QString> distinct(capped.cbegin(), capped.cend());
    QCOMPARE(distinct.size(), maxCandidates);
    for (const QString& candidate : capped) {
        QCOMPARE(candidate.back(), QChar(0xE285));
        QCOMPARE(candidate.at(13), QChar(0xE30B)); // the thirteenth t has not branched yet
    }
    // The first candidate uses the first form of every letter.
    QCOMPARE(codes(capped.front()), QStringLiteral("E266 ") + QStringLiteral("E30B ").repeated(13) + "E285");
}

// ShapeUtil::signature gives the visible shape of a candidate; two candidates of one word sharing
// a signature would look the same.
void TestImeConvertor::suggestionsNeverLookAlike() {
    for (const QString& word : {QStringLiteral("jixiye"), QStringLiteral("naima"), QStringLiteral("tUtUdo"),
                                QStringLiteral("itatad"), QStringLiteral("hara"), QStringLiteral("bugude")}) {
        QSet<QString> shapes;
        for (const QString& candidate : suggestion(word).candidates)
            QVERIFY2(!shapes.contains(ShapeUtil::signature(candidate)), qPrintable(word));
    }
}

void TestImeConvertor::mergeKeepsLaterInFirstPlace() {
    // Medial a, medial e and undotted n all read "0"; "1"+"0" reads like "10".
    const QStringList merged =
        mergeLookAlikes(glyphList("E266 E26C,E264,E266 E276,E2AD,E266 E2B8,E267 E26C E26C"));
    QCOMPARE(codeList(merged), QStringLiteral("E267 E26C E26C,E264,E2AD"));
    // An empty list stays empty.
    QCOMPARE(mergeLookAlikes({}), QStringList());
}

void TestImeConvertor::converterFollowsTyping() {
    MenkLayoutConverter converter;
    for (const QChar letter : QStringLiteral("mong"))
        converter.appendLayoutText(QString(letter));
    // "n" then "g" joins into "N" even when typed one key at a time.
    QCOMPARE(converter.layoutText(), QStringLiteral("moN"));
    converter.appendLayoutText(QStringLiteral("B")); // no rule: dropped, the text no longer shows it
    QCOMPARE(converter.layoutText(), QStringLiteral("moN"));
    for (const QChar letter : QStringLiteral("ol"))
        converter.appendLayoutText(QString(letter));
    QCOMPARE(converter.layoutText(), QStringLiteral("moNol"));
    QCOMPARE(codeList(converter.suggestions()), QStringLiteral("E2F1 E289 E2BC E289 E2F9"));
}

// After a backspace the candidates are computed again for the remaining text. "all" clears
// everything, and backspace on empty text leaves it empty.
void TestImeConvertor::backspace_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("candidates");
    QTest::newRow("last letter") << "bayar" << false << "baya"
                                 << "E2C1 E26D E31F E26A,E2C1 E26D E320 E268";
    QTest::newRow("all letters") << "bayar" << true << ""
                                 << "";
    QTest::newRow("last of one letter") << "a" << false << ""
                                        << "";
    QTest::newRow("empty text") << "" << false << ""
                                << "";
    QTest::newRow("empty text all") << "" << true << ""
                                    << "";
    QTest::newRow("back to a fixed word") << "yit" << false << "yi"
                                          << "E321 E27B,E31E E27B";
}

void TestImeConvertor::backspace() {
    QFETCH(QString, typed);
    QFETCH(bool, all);
    QFETCH(QString, text);
    QFETCH(QString, candidates);
    MenkLayoutConverter converter;
    for (const QChar letter : typed)
        converter.appendLayoutText(QString(letter));
    converter.backspaceLayoutText(all);
    QCOMPARE(converter.layoutText(), text);
    QCOMPARE(codeList(converter.suggestions()), candidates);
}

void TestImeConvertor::confirmClearsEverything() {
    MenkLayoutConverter converter;
    converter.appendLayoutText(QStringLiteral("ere"));
    QCOMPARE(converter.suggestions().size(), 2);
    // Confirming empties both the text and the suggestions, whichever candidate is passed.
    converter.confirmWord(converter.suggestions().front());
    QVERIFY(converter.layoutText().isEmpty());
    QVERIFY(converter.suggestions().isEmpty());

    // The base LayoutConverter edits and confirms the text the same way, without any glyph
    // conversion being checked here.
    LayoutConverter plain;
    plain.appendLayoutText(QStringLiteral("ab"));
    QCOMPARE(plain.layoutText(), QStringLiteral("ab"));
    plain.backspaceLayoutText(false);
    QCOMPARE(plain.layoutText(), QStringLiteral("a"));
    plain.confirmWord(QStringLiteral("x"));
    QVERIFY(plain.layoutText().isEmpty());
}

void TestImeConvertor::firstCandidateForNames() {
    // firstCandidate is the first entry of suggestion, so a fixed spelling comes first ("o") and
    // input with no rule letters gives an empty string.
    QCOMPARE(codes(firstCandidate(u"mongol")), QStringLiteral("E2F1 E289 E2BC E289 E2F9"));
    QCOMPARE(codes(firstCandidate(u"o")), QStringLiteral("E28D"));
    QVERIFY(firstCandidate(u"").isEmpty());
    QVERIFY(firstCandidate(u"123").isEmpty());
}

// One candidate per word, chosen by context. "t" takes E30C before a vowel and E30B before a
// consonant. The separated flag changes the final form of "ere" and "tala", a fixed word keeps its
// fixed spelling, and elsewhere each letter takes its first form.
void TestImeConvertor::preferredSpelling_data() {
    QTest::addColumn<QString>("latin");
    QTest::addColumn<bool>("separated");
    QTest::addColumn<QString>("candidate");
    QTest::newRow("t before vowel") << "hatago" << false << "E2CE E26C E30C E26C E2EA E285";
    QTest::newRow("t before a") << "altan" << false << "E266 E2FA E30C E26C E2B5";
    QTest::newRow("t before consonant") << "atba" << false << "E266 E30B E2C5 E26B";
    QTest::newRow("joined final") << "ere" << false << "E271 E327 E273";
    QTest::newRow("separated final") << "ere" << true << "E271 E325 E274";
    QTest::newRow("separated l comes second") << "tala" << false << "E308 E26C E2FA E268";
    QTest::newRow("separated l") << "tala" << true << "E308 E26C E2F9 E26A";
    QTest::newRow("fixed word") << "dagan" << false << "E310 E26C E2EA E26C E2B5";
    QTest::newRow("first forms elsewhere") << "jixiye" << false << "E319 E27E E306 E27E E320 E273";
    QTest::newRow("nothing to write") << "" << false << "";
}

void TestImeConvertor::preferredSpelling() {
    QFETCH(QString, latin);
    QFETCH(bool, separated);
    QFETCH(QString, candidate);
    const QString chosen = menk_spelling::preferredCandidate(latin, separated);
    QCOMPARE(codes(chosen), candidate);
    // The chosen spelling must always be one of suggestion's candidates, unless nothing can be
    // written.
    if (!chosen.isEmpty())
        QVERIFY(suggestion(latin).candidates.contains(chosen));
}

QTEST_APPLESS_MAIN(TestImeConvertor)
#include "tst_ime_convertor.moc"
