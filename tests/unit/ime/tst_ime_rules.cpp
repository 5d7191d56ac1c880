/*
 * Table-driven Qt tests for the per-letter conversion rules, the predicates of Context, and the
 * word locations it reports. Each ruleCases row becomes one data row. letterRule looks up the rule
 * for the letter at the row's index and runs it on a Context built from the word, index, previous
 * glyph and WordFacts of the word. It then renders the returned glyphs as uppercase hex joined
 * with '/' and compares the result with the expected string. Further slots check that some keys
 * have no rule at all, and that each Context predicate gives the stated answer for small sample
 * words.
 */
#include "ImeTestUtil.h"

#include "ime/core/Context.h"
#include "ime/core/LetterRules.h"

#include <QTest>

using namespace ime::char_convertor;

namespace {

// One row per letter, place and branch of the letter rules: the word, the letter's index,
// the last glyph of the candidate being extended ("" at the start), and the forms expected
// ("E2A7/E2A5": two forms in that order; "-": no form).
struct RuleCase {
    // Becomes the QTest row name, so it is what a failure report shows.
    const char* name;
    // UTF-16 literal. Spaces in it are removed before use, so any space must come after index or
    // the index would point at a different letter.
    const char16_t* word;
    // Index of the letter under test in the word with spaces removed.
    int index;
    // Hex code with no prefix, parsed in base 16, so "E308" becomes 0xE308. An empty string means
    // no previous glyph and is passed on as 0.
    const char* previousGlyph;
    // Compared as a string, so the order of forms matters: "E2A7/E2A5" fails if the rule returns
    // the same two glyphs swapped.
    const char* forms;
};

// Rows are grouped by letter and then by place. Several rows use the same word with a different
// previousGlyph, for example "ba" with E2B6, E2C1 and E308, so they test only the effect of the
// glyph already written.
constexpr RuleCase ruleCases[] = {
    {"a alone", u"a", 0, "", "E264"},
    {"a initial", u"ab", 0, "", "E266"},
    {"a medial after b", u"bab", 1, "E2C1", "E26D"},
    {"a medial", u"tab", 1, "E308", "E26C"},
    {"a final after separable", u"ba", 1, "E2B6", "E26A"},
    {"a final after b", u"ba", 1, "E2C1", "E26B"},
    {"a final", u"ta", 1, "E308", "E268"},
    {"A medial", u"tAt", 1, "E308", "E26E"},
    {"A alone as a", u"A", 0, "", "E264"},
    {"A initial as a", u"At", 0, "", "E266"},
    {"A final as a", u"tA", 1, "E308", "E268"},
    {"e alone", u"e", 0, "", "E270"},
    {"e initial", u"et", 0, "", "E271"},
    {"e medial", u"tet", 1, "E308", "E276"},
    {"e medial after h", u"het", 1, "E2D0", "E277"},
    {"e medial after g", u"get", 1, "E2E3", "E277"},
    {"e medial after k", u"ket", 1, "E333", "E277"},
    {"e final", u"te", 1, "E308", "E273"},
    {"e final after g", u"ge", 1, "E2E3", "E275"},
    {"e final after separable", u"ge", 1, "E2E9", "E274"},
    {"E alone", u"E", 0, "", "E2AD"},
    {"E initial", u"Et", 0, "", "E2AE"},
    {"E medial", u"tEt", 1, "E308", "E2B0"},
    {"E final", u"tE", 1, "E308", "E2AF"},
    {"i alone", u"i", 0, "", "E279/E282"},
    {"i initial", u"it", 0, "", "E27A/E280"},
    {"i medial after a", u"tait", 2, "E26C", "E281"},
    {"i medial after e", u"teit", 2, "E276", "E281"},
    {"i medial after o", u"toit", 2, "E289", "E281"},
    {"i medial after first u", u"uit", 1, "E2A2", "E27E"},
    {"i medial after toothed u", u"tuit", 2, "E2A9", "E27E"},
    {"i medial after later u", u"tatuit", 4, "E291", "E281"},
    {"i medial after u in third place", u"ttuit", 3, "E291", "E281"},
    {"i medial after b", u"bit", 1, "E2C1", "E27F"},
    {"i medial", u"tit", 1, "E308", "E27E"},
    {"i medial of naima", u"naima", 2, "E26C", "E27E/E281"},
    {"i medial of second naima", u"naimanaima", 7, "E26C", "E281"},
    {"i final after h", u"hi", 1, "E2D0", "E27C"},
    {"i final after p", u"pi", 1, "E2C8", "E27C"},
    {"i final", u"ti", 1, "E308", "E27B"},
    {"o alone", u"o", 0, "", "E283"},
    {"o initial", u"ot", 0, "", "E284"},
    {"o medial after b", u"bot", 1, "E2C2", "E28A"},
    {"o medial", u"tot", 1, "E308", "E289"},
    {"o final after f", u"fo", 1, "E32E", "E287"},
    {"o final", u"to", 1, "E308", "E285/E286"},
    {"v as o", u"tv", 1, "E308", "E285/E286"},
    {"v initial as o", u"vt", 0, "", "E284"},
    {"O alone as o", u"O", 0, "", "E283"},
    {"O initial", u"Ot", 0, "", "E289"},
    {"O medial", u"tOt", 1, "E308", "E288"},
    {"O final as o", u"tO", 1, "E308", "E285/E286"},
    {"V medial as O", u"tVt", 1, "E308", "E288"},
    {"u alone", u"u", 0, "", "E2A2"},
    {"u initial", u"ut", 0, "", "E2A2"},
    {"u medial first syllable", u"tut", 1, "E308", "E2A9"},
    {"u medial first syllable after h", u"hut", 1, "E2D4", "E2AA"},
    {"u medial after vowel initial", u"aut", 1, "E266", "E291"},
    {"u medial later", u"atut", 2, "E308", "E291"},
    {"u medial later after h", u"ahut", 2, "E2DD", "E292"},
    {"u final", u"tu", 1, "E308", "E2A3/E2A4"},
    {"u final after g", u"gu", 1, "E2E6", "E2A7/E2A5"},
    {"U alone as u", u"U", 0, "", "E2A2"},
    {"U medial", u"tUt", 1, "E308", "E2A9/E2A8"},
    {"U medial after g", u"gUt", 1, "E2E6", "E2AA"},
    {"U final as u", u"tU", 1, "E308", "E2A3/E2A4"},
    {"n alone", u"n", 0, "", "E2B3"},
    {"n initial", u"na", 0, "", "E2B1"},
    {"n medial before final e", u"ene", 1, "E271", "E2B6"},
    {"n medial before consonant", u"anta", 1, "E266", "E2B8"},
    {"n medial before A", u"anAt", 1, "E266", "E2B8"},
    {"n medial before vowel", u"anat", 1, "E266", "E2B7"},
    {"n final", u"an", 1, "E266", "E2B5"},
    {"N alone", u"N", 0, "", "E2BC"},
    {"N initial", u"Na", 0, "", "E2BC"},
    {"N medial", u"aNa", 1, "E266", "E2BC"},
    {"N final", u"aN", 1, "E266", "E2BB"},
    {"b alone", u"b", 0, "", "E2C1"},
    {"b initial before o", u"bo", 0, "", "E2C2"},
    {"b initial before v", u"bv", 0, "", "E2C1"},
    {"b initial", u"ba", 0, "", "E2C1"},
    {"b medial before U", u"abU", 1, "E266", "E2C6"},
    {"b medial", u"aba", 1, "E266", "E2C5"},
    {"b final", u"ab", 1, "E266", "E2C3"},
    {"p alone", u"p", 0, "", "E2C8"},
    {"p initial before u", u"pu", 0, "", "E2C9"},
    {"p initial", u"pa", 0, "", "E2C8"},
    {"p medial before O", u"apO", 1, "E266", "E2CC"},
    {"p medial", u"ape", 1, "E266", "E2CB"},
    {"p final", u"ap", 1, "E266", "E2CA"},
    {"h alone", u"h", 0, "", "E2D2"},
    {"h initial before a", u"ha", 0, "", "E2CE"},
    {"h initial before O", u"hO", 0, "", "E2CE"},
    {"h initial before u", u"hu", 0, "", "E2D4"},
    {"h initial before e", u"he", 0, "", "E2D0"},
    {"h medial before final a", u"aha", 1, "E266", "E2D6"},
    {"h medial before a", u"ahat", 1, "E266", "E2D8"},
    {"h medial before U", u"ahU t", 1, "E266", "E2DD"},
    {"h medial before i", u"ahit", 1, "E266", "E2DA"},
    {"h final", u"ah", 1, "E266", "E2D6"},
    {"H alone", u"H", 0, "", "E345"},
    {"H initial", u"Ha", 0, "", "E345"},
    {"H medial", u"aHa", 1, "E266", "E347"},
    {"H final", u"aH", 1, "E266", "E346"},
    {"g alone", u"g", 0, "", "E2E4"},
    {"g initial before o", u"go", 0, "", "E2E1"},
    {"g initial before U", u"gU", 0, "", "E2E6"},
    {"g initial before e", u"ge", 0, "", "E2E3"},
    {"g medial before consonant after a", u"agt", 1, "E266", "E2EE"},
    {"g medial before consonant after e", u"egt", 1, "E271", "E2EF"},
    {"g medial before consonant in a male word", u"igta", 1, "E27A", "E2EE"},
    {"g medial before consonant after A only", u"Agte", 1, "E266", "E2EF"},
    {"g medial before consonant after foreign", u"wagt", 2, "E26C", "E2EF"},
    {"g medial before final a", u"aga", 1, "E266", "E2E9"},
    {"g medial before a", u"agat", 1, "E266", "E2EA"},
    {"g medial before u", u"agut", 1, "E266", "E2ED"},
    {"g medial before E", u"agEt", 1, "E266", "E2EB"},
    {"g final after o", u"og", 1, "E284", "E2E7"},
    {"g final after e", u"eg", 1, "E271", "E2E8"},
    {"g final after A only", u"Ag", 1, "E266", "E2E8"},
    {"g medial before A", u"igA", 1, "E27A", "E2EA"},
    {"g final after foreign", u"kag", 2, "E26C", "E2E8"},
    {"m alone", u"m", 0, "", "E2F2"},
    {"m initial", u"ma", 0, "", "E2F1"},
    {"m medial before final a", u"ama", 1, "E266", "E2F4/E2F3"},
    {"m medial after b", u"bmat", 1, "E2C1", "E2F6"},
    {"m medial after ng", u"aNmat", 2, "E2BC", "E2F6"},
    {"m medial after feminine g", u"amat", 1, "E2EF", "E2F6"},
    {"m medial", u"amat", 1, "E266", "E2F4"},
    {"m final", u"am", 1, "E266", "E2F3"},
    {"l alone", u"l", 0, "", "E2F8"},
    {"l initial", u"la", 0, "", "E2F7"},
    {"l medial before final a", u"ala", 1, "E266", "E2F9/E2FA"},
    {"l medial after b before final a", u"bla", 1, "E2C1", "E2F9/E2FC"},
    {"l medial after ng", u"aNlat", 2, "E2BC", "E2FC"},
    {"l medial", u"alat", 1, "E266", "E2FA"},
    {"l final", u"al", 1, "E266", "E2F9"},
    {"L alone", u"L", 0, "", "E34B"},
    {"L initial", u"La", 0, "", "E34B"},
    {"L medial", u"aLa", 1, "E266", "E34C"},
    {"L medial after p", u"pLa", 1, "E2C8", "E34D"},
    {"L final", u"aL", 1, "E266", "E34C"},
    {"L final after ng", u"aNL", 2, "E2BC", "E34D"},
    {"s alone", u"s", 0, "", "E2FE"},
    {"s initial", u"sa", 0, "", "E2FD"},
    {"s medial", u"asa", 1, "E266", "E301"},
    {"s final", u"as", 1, "E266", "E2FF"},
    {"x alone", u"x", 0, "", "E304"},
    {"x initial before i", u"xi", 0, "", "E2FD"},
    {"x initial", u"xa", 0, "", "E303"},
    {"x medial before i", u"axi", 1, "E266", "E301"},
    {"x medial", u"axa", 1, "E266", "E306"},
    {"x medial of jixiye", u"jixiye", 2, "E27E", "E306/E301"},
    {"x final", u"ax", 1, "E266", "E305"},
    {"X alone", u"X", 0, "", "E304"},
    {"X initial before i", u"Xi", 0, "", "E303"},
    {"X medial before i", u"aXi", 1, "E266", "E306"},
    {"X final", u"aX", 1, "E266", "E305"},
    {"t alone", u"t", 0, "", "E309"},
    {"t initial", u"ta", 0, "", "E308"},
    {"t medial", u"ata", 1, "E266", "E30B/E30C"},
    {"t final", u"at", 1, "E266", "E30A"},
    {"d alone", u"d", 0, "", "E310"},
    {"d initial of two letters", u"da", 0, "", "E310"},
    {"d initial", u"dat", 0, "", "E30E"},
    {"d medial before consonant", u"adta", 1, "E266", "E314"},
    {"d medial before vowel", u"adat", 1, "E266", "E313"},
    {"d final", u"ad", 1, "E266", "E311/E312"},
    {"D alone", u"D", 0, "", "E310"},
    {"D initial", u"Dab", 0, "", "E310"},
    {"D medial", u"aDa", 1, "E266", "-"},
    {"D final", u"aD", 1, "E266", "-"},
    {"q alone", u"q", 0, "", "E315"},
    {"q initial", u"qa", 0, "", "E315"},
    {"q medial", u"aqa", 1, "E266", "E317"},
    {"q final", u"aq", 1, "E266", "E316"},
    {"j alone", u"j", 0, "", "E318"},
    {"j initial", u"ja", 0, "", "E319"},
    {"j medial", u"aja", 1, "E266", "E31D"},
    {"j final", u"aj", 1, "E266", "E31B"},
    {"y alone", u"y", 0, "", "E31E"},
    {"y initial", u"ya", 0, "", "E31E"},
    {"y medial before final e", u"aye", 1, "E266", "E31F/E320"},
    {"y medial", u"ayat", 1, "E266", "E320"},
    {"y final", u"ay", 1, "E266", "E31B"},
    {"r alone", u"r", 0, "", "E322"},
    {"r initial", u"ra", 0, "", "E323"},
    {"r medial before final a", u"ara", 1, "E266", "E327/E325"},
    {"r medial", u"arat", 1, "E266", "E327"},
    {"r final", u"ar", 1, "E266", "E325"},
    {"w alone", u"w", 0, "", "E329"},
    {"w initial", u"wa", 0, "", "E329"},
    {"w medial before final a", u"awa", 1, "E266", "E32C/E32B"},
    {"w medial", u"awat", 1, "E266", "E32C"},
    {"w final", u"aw", 1, "E266", "E32A"},
    {"f alone", u"f", 0, "", "E32D"},
    {"f initial before o", u"fo", 0, "", "E32E"},
    {"f initial", u"fa", 0, "", "E32D"},
    {"f medial before U", u"afU", 1, "E266", "E331"},
    {"f medial", u"afa", 1, "E266", "E330"},
    {"f final", u"af", 1, "E266", "E32F"},
    {"k alone", u"k", 0, "", "E333"},
    {"k initial before u", u"ku", 0, "", "E334"},
    {"k initial", u"ka", 0, "", "E333"},
    {"k medial before o", u"ako", 1, "E266", "E337"},
    {"k medial", u"aka", 1, "E266", "E336"},
    {"k final", u"ak", 1, "E266", "E335"},
    {"K alone", u"K", 0, "", "E339"},
    {"K initial before O", u"KO", 0, "", "E33A"},
    {"K initial", u"Ka", 0, "", "E339"},
    {"K medial before u", u"aKu", 1, "E266", "E33D"},
    {"K medial", u"aKa", 1, "E266", "E33C"},
    {"K final", u"aK", 1, "E266", "E33B"},
    {"c alone", u"c", 0, "", "E33F"},
    {"c initial", u"ca", 0, "", "E33F"},
    {"c medial", u"aca", 1, "E266", "E341"},
    {"c final", u"ac", 1, "E266", "E340"},
    {"z alone", u"z", 0, "", "E342"},
    {"z initial", u"za", 0, "", "E342"},
    {"z medial", u"aza", 1, "E266", "E344"},
    {"z final", u"az", 1, "E266", "E343"},
    {"R alone", u"R", 0, "", "E348"},
    {"R initial", u"Ra", 0, "", "E348"},
    {"R medial", u"aRa", 1, "E266", "E349"},
    {"R final", u"aR", 1, "E266", "E34A"},
    {"Z alone", u"Z", 0, "", "E34E"},
    {"Z medial", u"aZa", 1, "E266", "E34E"},
    {"Z final", u"aZ", 1, "E266", "E34E"},
    {"C initial", u"Ca", 0, "", "E34F"},
    {"C medial", u"aCa", 1, "E266", "E34F"},
    {"C final", u"aC", 1, "E266", "E34F"},
};

} // namespace

// Qt Test runs each slot ending in _data first and then runs the slot of the same name once per
// row it added. locationOfEveryPlace has no data slot and runs once.
class TestImeRules : public QObject {
    Q_OBJECT
private slots:
    void letterRule_data();
    void letterRule();
    void keysWithoutRule_data();
    void keysWithoutRule();
    void contextTests_data();
    void contextTests();
    void locationOfEveryPlace();
};

// Converts each constexpr row into Qt strings. The UTF-16 word goes through fromUtf16, and the
// ASCII glyph and form strings go through fromLatin1.
void TestImeRules::letterRule_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("previousGlyph");
    QTest::addColumn<QString>("forms");
    for (const RuleCase& c : ruleCases)
        QTest::newRow(c.name) << QString::fromUtf16(c.word) << c.index << QString::fromLatin1(c.previousGlyph)
                              << QString::fromLatin1(c.forms);
}

void TestImeRules::letterRule() {
    QFETCH(QString, word);
    QFETCH(int, index);
    QFETCH(QString, previousGlyph);
    QFETCH(QString, forms);
    // Removing spaces turns "ahU t" into "ahUt". WordFacts, the Context and the rule lookup below
    // all see the stripped word.
    word.remove(u' ');
    const WordFacts facts(word);
    // toUShort with a null ok pointer returns 0 when parsing fails, so a malformed code would act
    // like the empty case.
    const char16_t previous = previousGlyph.isEmpty() ? 0 : char16_t(previousGlyph.toUShort(nullptr, 16));
    // The rule is chosen only by the letter at index. Everything else the rule decides comes from
    // the Context passed to it below.
    const Rule rule = converters().find(word.at(index).unicode());
    // The row fails here if the letter has no entry in converters().
    QVERIFY(rule);
    // The same WordFacts object built from this word is handed to the Context, so word-level facts
    // and the position refer to the same text.
    const Forms result = rule(Context(word, index, previous, facts));
    QStringList got;
    // Glyphs are rendered without padding and in the order returned: 0xE2A7 becomes "E2A7".
    for (char16_t glyph : result)
        got.append(QString::number(glyph, 16).toUpper());
    // An empty result is shown as "-", which the "D medial" and "D final" rows expect.
    QCOMPARE(got.isEmpty() ? QStringLiteral("-") : got.join(u'/'), forms);
}

// Each key becomes both the row name and the key text. "é" is decoded from UTF-8 into a single
// UTF-16 unit. The space row checks that a separator has no rule.
void TestImeRules::keysWithoutRule_data() {
    QTest::addColumn<QString>("key");
    for (const char* key :
         {"B", "F", "G", "I", "J", "M", "P", "Q", "S", "T", "W", "Y", "1", " ", "-", "=", "é"})
        QTest::newRow(key) << QString::fromUtf8(key);
    // A code taken from the rule outputs is itself not an input key.
    QTest::newRow("menk glyph") << QStringLiteral(u"\uE264");
    QTest::newRow("cyrillic") << QStringLiteral(u"\u0430");
}

void TestImeRules::keysWithoutRule() {
    QFETCH(QString, key);
    // Only the first UTF-16 unit is looked up. Every key listed is a single unit.
    QVERIFY(!converters().contains(key.at(0).unicode()));
}

// The test column names the predicate to call, and expected is its boolean answer for this word
// and index.
void TestImeRules::contextTests_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("test");
    QTest::addColumn<bool>("expected");
    QTest::newRow("mvs second to last before a") << "ama" << 1 << "mvs" << true;
    QTest::newRow("mvs second to last before e") << "ere" << 1 << "mvs" << true;
    QTest::newRow("mvs not before final A") << "amA" << 1 << "mvs" << false;
    QTest::newRow("mvs not third to last") << "amma" << 1 << "mvs" << false;
    QTest::newRow("male word a") << "bayar" << 0 << "male" << true;
    QTest::newRow("male word O") << "tOt" << 0 << "male" << true;
    QTest::newRow("not male with e") << "ane" << 0 << "male" << false;
    QTest::newRow("not male with U") << "aU" << 0 << "male" << false;
    QTest::newRow("not male without a or o") << "bis" << 0 << "male" << false;
    QTest::newRow("tooth u first") << "ut" << 0 << "tooth" << true;
    QTest::newRow("tooth u after consonant") << "tut" << 1 << "tooth" << true;
    QTest::newRow("no tooth u after vowel") << "aut" << 1 << "tooth" << false;
    QTest::newRow("no tooth u later") << "ttu" << 2 << "tooth" << false;
    QTest::newRow("no tooth U") << "Ut" << 0 << "tooth" << false;
    // The -1 rows check the answer when the position lies before the start of the word.
    QTest::newRow("no tooth before start") << "ut" << -1 << "tooth" << false;
    QTest::newRow("foreign at start") << "kab" << 2 << "foreign" << true;
    QTest::newRow("foreign after position") << "abk" << 1 << "foreign" << false;
    QTest::newRow("foreign at position") << "abk" << 2 << "foreign" << true;
    QTest::newRow("foreign H") << "aHa" << 2 << "foreign" << true;
    QTest::newRow("foreign before start") << "kab" << -1 << "foreign" << false;
    QTest::newRow("round previous b") << "ba" << 1 << "round" << true;
    QTest::newRow("round previous K") << "Ka" << 1 << "round" << true;
    QTest::newRow("round previous g") << "ga" << 1 << "round" << false;
    QTest::newRow("jixiye x") << "ajixiye" << 3 << "jixiye" << true;
    QTest::newRow("jixiye other x") << "ajixiye" << 1 << "jixiye" << false;
    QTest::newRow("naima i") << "naiman" << 2 << "naima" << true;
    QTest::newRow("naima later") << "naimanaima" << 7 << "naima" << false;
}

void TestImeRules::contextTests() {
    QFETCH(QString, word);
    QFETCH(int, index);
    QFETCH(QString, test);
    QFETCH(bool, expected);
    const WordFacts facts(word);
    // For tooth and foreign the Context is placed at 0 and the row's index is passed to the method
    // instead, so the -1 rows never reach the constructor. Every row uses 0 as the previous glyph.
    const Context context(word, test == u"tooth" || test == u"foreign" ? 0 : index, 0, facts);
    // A test name that matches none of the branches below leaves result at false.
    bool result = false;
    if (test == u"mvs")
        result = context.canUseMvs();
    else if (test == u"male")
        result = context.isMaleWord();
    else if (test == u"tooth")
        result = context.needToothU(index);
    else if (test == u"foreign")
        result = context.findForeignLetterPrevious(index);
    else if (test == u"round")
        result = context.isPreviousRoundAnytime();
    else if (test == u"jixiye")
        result = context.isJixiye();
    else if (test == u"naima")
        result = context.isNaima();
    QCOMPARE(result, expected);
}

// In the three-letter word "abc", indexes 0, 1 and 2 cover initial, medial and final. The
// one-letter word covers the standalone case.
void TestImeRules::locationOfEveryPlace() {
    const QString word = QStringLiteral("abc");
    const WordFacts facts(word);
    QCOMPARE(Context(word, 0, 0, facts).location(), Location::initial);
    QCOMPARE(Context(word, 1, 0, facts).location(), Location::medial);
    QCOMPARE(Context(word, 2, 0, facts).location(), Location::final);
    const QString one = QStringLiteral("a");
    // The one-letter word gets its own WordFacts, built from that word, in the same expression.
    QCOMPARE(Context(one, 0, 0, WordFacts(one)).location(), Location::standalone);
}

// Builds main without creating an application object, because none of these tests needs an event
// loop.
QTEST_APPLESS_MAIN(TestImeRules)
#include "tst_ime_rules.moc"
