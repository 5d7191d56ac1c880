// Menk glyph codes <-> standard Unicode Mongolian: the Unicode text shows, drawn with Noto Sans
// Mongolian, the glyphs the Menk text shows in the bundled font; pasted Unicode becomes the Menk
// codes that draw what it shows.
#include "LookShare.h"
#include "MenkLook.h"
#include "MenkUnicode.h"
#include "ime/core/MenkSpelling.h"

#include <QtTest>

namespace {

QString fromHex(const QString& hex) {
    QString out;
    for (const QString& code : hex.split(u' ', Qt::SkipEmptyParts))
        out.append(QChar(char16_t(code.toUInt(nullptr, 16))));
    return out;
}

QString toHex(const QString& text) {
    QStringList out;
    for (const QChar ch : text)
        out.append(QString::number(ch.unicode(), 16).toUpper());
    return out.join(u' ');
}

QString perCode(const QString& menk) {
    QString out;
    for (const QChar code : menk) {
        const QString text = MenkUnicode::forCode(code.unicode());
        out += text.isEmpty() ? QString(code) : text;
    }
    return out;
}

} // namespace

class TestMenkUnicode : public QObject {
    Q_OBJECT

    const MenkUnicode _converter;
    const mongol::MenkLook _look;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_converter.isValid());
        QVERIFY(_look.isValid());
    }

    void letterBlocks_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("letter");
        const struct {
            char16_t first, last, letter;
        } blocks[] = {
            {0xE264, 0xE26F, 0x1820}, {0xE270, 0xE278, 0x1821}, {0xE279, 0xE282, 0x1822},
            {0xE283, 0xE28A, 0x1823}, {0xE28B, 0xE292, 0x1824}, {0xE293, 0xE29F, 0x1825},
            {0xE2A0, 0xE2AC, 0x1826}, {0xE2AD, 0xE2B0, 0x1827}, {0xE2B1, 0xE2BA, 0x1828},
            {0xE2BB, 0xE2BE, 0x1829}, {0xE2BF, 0xE2C0, 0x1828}, {0xE2C1, 0xE2C7, 0x182A},
            {0xE2C8, 0xE2CD, 0x182B}, {0xE2CE, 0xE2E0, 0x182C}, {0xE2E1, 0xE2F0, 0x182D},
            {0xE2F1, 0xE2F6, 0x182E}, {0xE2F7, 0xE2FC, 0x182F}, {0xE2FD, 0xE302, 0x1830},
            {0xE303, 0xE307, 0x1831}, {0xE308, 0xE30D, 0x1832}, {0xE30E, 0xE314, 0x1833},
            {0xE315, 0xE317, 0x1834}, {0xE318, 0xE31D, 0x1835}, {0xE31E, 0xE321, 0x1836},
            {0xE322, 0xE328, 0x1837}, {0xE329, 0xE32C, 0x1838}, {0xE32D, 0xE332, 0x1839},
            {0xE333, 0xE338, 0x183A}, {0xE339, 0xE33E, 0x183B}, {0xE33F, 0xE341, 0x183C},
            {0xE342, 0xE344, 0x183D}, {0xE345, 0xE347, 0x183E}, {0xE348, 0xE34A, 0x183F},
            {0xE34B, 0xE34D, 0x1840}, {0xE34E, 0xE34E, 0x1841}, {0xE34F, 0xE34F, 0x1842},
        };
        for (const auto& block : blocks)
            QTest::addRow("%04X-%04X", block.first, block.last)
                << int(block.first) << int(block.last) << int(block.letter);
    }

    void letterBlocks() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, letter);
        for (int code = first; code <= last; ++code) {
            QString expected{QChar(char16_t(letter))};
            if (code == 0xE26A || code == 0xE274) // final a / e written after a vowel separator
                expected.prepend(QChar(0x180E));
            QCOMPARE(MenkUnicode::forCode(char16_t(code)), expected);
        }
    }

    void everyLetterCodeConverts() {
        for (char16_t code = 0xE264; code <= 0xE34F; ++code)
            QVERIFY2(!MenkUnicode::forCode(code).isEmpty(), qPrintable(QString::number(code, 16)));
    }

    void punctuation_data() {
        QTest::addColumn<QString>("menk");
        QTest::addColumn<QString>("unicode");
        QTest::newRow("comma") << QStringLiteral("\uE236") << QStringLiteral("\u1802");
        QTest::newRow("full stop") << QStringLiteral("\uE237") << QStringLiteral("\u1803");
        QTest::newRow("colon") << QStringLiteral("\uE238") << QStringLiteral("\u1804");
        QTest::newRow("exclamation") << QStringLiteral("\uE250") << QStringLiteral("!");
        QTest::newRow("question") << QStringLiteral("\uE251") << QStringLiteral("?");
        QTest::newRow("parentheses") << QStringLiteral("\uE253\uE254") << QStringLiteral("()");
        QTest::newRow("quotes") << QStringLiteral("\uE259\uE25A") << QStringLiteral("\u201C\u201D");
        QTest::newRow("angle brackets") << QStringLiteral("\uE255\uE256") << QStringLiteral("\u300A\u300B");
        QTest::newRow("four dots") << QStringLiteral("\uE25F") << QStringLiteral("\u1805");
        QTest::newRow("narrow space") << QStringLiteral("\uE263") << QStringLiteral("\u202F");
        QTest::newRow("?! and !?") << QStringLiteral("\uE24E\uE24F") << QStringLiteral("\u2048\u2049");
    }

    void punctuation() {
        QFETCH(QString, menk);
        QFETCH(QString, unicode);
        QCOMPARE(MenkUnicode::toUnicode(menk), unicode);
    }

    void otherTextIsUnchanged() {
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("finder 14.5 (ios) V \u039B @album")),
                 QStringLiteral("finder 14.5 (ios) V \u039B @album"));
        // Codes of the Menk range without a known meaning, and the Unicode letters themselves.
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE234\uE240\uE252\uE262")),
                 QStringLiteral("\uE234\uE240\uE252\uE262"));
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\u1820\u1821")), QStringLiteral("\u1820\u1821"));
        QVERIFY(MenkUnicode::forCode(0xE234).isEmpty());
        QVERIFY(MenkUnicode::forCode(u'a').isEmpty());
        QCOMPARE(MenkUnicode::toUnicode(QString()), QString());
    }

    // Words whose letters the font's own rules draw otherwise: the Unicode carries the variation
    // selector, the look-alike letter or the joiner that gives the Menk form.
    void hardWords_data() {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("unicode");
        QTest::newRow("bide: medial d, loop") << "bide"
                                              << "182A 1822 1833 180B 1821";
        QTest::newRow("modo: medial d, loop") << "modo"
                                              << "182E 1823 1833 180B 1823";
        QTest::newRow("nutug: t like its initial, final g after u") << "nutug"
                                                                    << "1828 1826 1832 180B 1824 182D 180B";
        QTest::newRow("medegsen: d and feminine g") << "medegsen"
                                                    << "182E 1821 1833 180B 1821 182D 180D 1830 1821 1828";
        QTest::newRow("naiman: long i after a vowel") << "naiman"
                                                      << "1828 1820 1836 180B 182E 1820 1828";
        QTest::newRow("tegusgel: joined g + e") << "tegusgel"
                                                << "1832 1821 182D 180D 1824 1830 182C 1821 182F";
        QTest::newRow("on: starts with a medial u") << "on"
                                                    << "200D 1824 1828";
        QTest::newRow("dagoo") << "dagoo"
                               << "1833 1820 182D 1823 1823";
    }

    void hardWords() {
        QFETCH(QString, latin);
        QFETCH(QString, unicode);
        const QString menk = ime::menk_spelling::preferredCandidate(latin);
        QVERIFY(!menk.isEmpty());
        const QString converted = _converter.unicode(menk);
        QCOMPARE(toHex(converted), unicode);
        QVERIFY2(_look.same(menk, converted),
                 qPrintable(_look.menkGlyphNames(menk) + " | " + _look.unicodeGlyphNames(converted)));
        // The Unicode reads back as Menk that looks the same.
        QVERIFY(_look.same(_converter.menk(converted), converted));
    }

    void words() {
        // "songs" (the heading of the search results): d a g u u
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE30E\uE26C\uE2EC\uE291\uE28D")),
                 QStringLiteral("\u1833\u1820\u182D\u1824\u1824"));
        // "know": m e d e g s e n, with the loop of medial d and the bow of feminine g
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5")),
                 QStringLiteral("\u182E\u1821\u1833\u180B\u1821\u182D\u180D\u1830\u1821\u1828"));
        // Two words with the suffix after a narrow space, and a line break kept.
        const QString text = QStringLiteral("\uE31A\uE27B/\uE263\uE282\n\uE2CE");
        const QString unicode = MenkUnicode::toUnicode(text);
        QCOMPARE(unicode.count(u'\n'), 1);
        QVERIFY(unicode.contains(QStringLiteral("/\u202F")));
        QVERIFY2(_look.same(text.section(u'\n', 0, 0), unicode.section(u'\n', 0, 0)),
                 qPrintable(toHex(unicode)));
    }

    // Unicode as a Unicode keyboard writes it, pasted into a field.
    void pastedUnicode_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("menk");
        QTest::newRow("bide") << "182A 1822 1833 1821"
                              << "E2C1 E27E E314 E273";
        QTest::newRow("naiman: double tooth i") << "1828 1820 1822 182E 1820 1828"
                                                << "E2B1 E26C E281 E2F4 E26C E2B5";
        QTest::newRow("nere: separated final e") << "1828 1821 1837 180E 1821"
                                                 << "E2B1 E276 E325 E274";
        QTest::newRow("suffix after a narrow space") << "182E 1823 1829 182D 1823 182F 202F 1824 1828"
                                                     << "E2F1 E289 E2BC E2EA E289 E2F9 E263 E291 E2B5";
        QTest::newRow("Latin, punctuation and Chinese kept") << "61 20 1820 1802 20 4E2D"
                                                             << "61 20 E264 E236 20 4E2D";
    }

    void pastedUnicode() {
        QFETCH(QString, unicode);
        QFETCH(QString, menk);
        const QString text = fromHex(unicode);
        const QString converted = _converter.menk(text);
        QCOMPARE(toHex(converted), menk);
        QVERIFY(_look.same(converted, text));
        QCOMPARE(MenkUnicode::toMenk(text), converted);
    }

    // Text that is not Mongolian, and broken input, pass through both ways without loss.
    void otherInputSurvives() {
        const QString mixed = QStringLiteral("Tavelo 3.0 \U0001F3B5 \u4E2D\u6587 \uFFFD");
        QCOMPARE(_converter.menk(mixed), mixed);
        QCOMPARE(_converter.unicode(mixed), mixed);
        QCOMPARE(_converter.menk(QString()), QString());
        // Lone surrogates and stray variation selectors.
        const QString broken = QString(QChar(0xD800)) + QChar(0x180B) + QChar(0xE264) + QChar(0xDC00);
        QVERIFY(_converter.unicode(broken).contains(QChar(0xD800)));
        QVERIFY(!_converter.menk(QStringLiteral("\u180B\u180E\u200D")).contains(QChar(0x180B)));
    }

    // Without its font the converter still answers, code by code.
    void unusableFontFallsBack() {
        const MenkUnicode broken(QByteArray("not a font"));
        QVERIFY(!broken.isValid());
        const QString menk = QStringLiteral("\uE2C1\uE27F\uE313\uE273");
        QCOMPARE(broken.unicode(menk), perCode(menk));
        QCOMPARE(broken.menk(QStringLiteral("\u1820")), QStringLiteral("\u1820"));
    }

    // The share over the word lists: real words in their database form, every form the
    // candidate bar offers for them, and every letter alone, first, last and between vowels.
    // The code-by-code conversion draws a third of the real words otherwise.
    void shareOverWordLists() {
        const look_share::WordLists lists =
            look_share::makeLists(qEnvironmentVariable("TAVELO_SOURCE_DIR") + "/tools/imedb/words.txt");
        QVERIFY2(lists.errors.isEmpty(), qPrintable(lists.errors.join(u'\n')));
        QVERIFY(lists.words.size() > 1000);
        const auto converter = [&](const QString& menk) { return _converter.unicode(menk); };
        const std::pair<const char*, const QVector<look_share::Word>*> named[] = {
            {"words", &lists.words}, {"forms", &lists.forms}, {"letters", &lists.letters}};
        constexpr double kShare = 0.97;
        for (const auto& [name, list] : named) {
            const look_share::Counts counts = look_share::count(*list, _look, _converter, converter);
            const QByteArray what =
                QByteArray(name) + ": " +
                (counts.menkFailures + counts.unicodeFailures).mid(0, 5).join(u'\n').toUtf8();
            QVERIFY2(counts.menkToUnicode >= kShare * counts.total, what);
            QVERIFY2(counts.unicodeToMenk >= 0.9 * counts.total, what);
            QVERIFY2(counts.unicodeRoundTrip >= 0.9 * counts.total, what);
        }
        const look_share::Counts before = look_share::count(lists.words, _look, _converter, perCode);
        QVERIFY2(before.menkToUnicode < kShare * before.total, "the code-by-code conversion fails the bar");
    }
};

QTEST_MAIN(TestMenkUnicode)
#include "tst_menk_unicode.moc"
