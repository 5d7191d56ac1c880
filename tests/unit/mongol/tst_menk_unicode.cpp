// Menk glyph codes to standard Unicode Mongolian, block by block.
#include "MenkUnicode.h"

#include <QtTest>

class TestMenkUnicode : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
            QCOMPARE(MenkUnicode::toUnicode(QString(QChar(char16_t(code)))), expected);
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

    void words() {
        // "songs" (the heading of the search results): d a g u u
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE30E\uE26C\uE2EC\uE291\uE28D")),
                 QStringLiteral("\u1833\u1820\u182D\u1824\u1824"));
        // "know": m e d e g s e n
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5")),
                 QStringLiteral("\u182E\u1821\u1833\u1821\u182D\u1830\u1821\u1828"));
        // Two words with the suffix after a narrow space, and a line break kept.
        QCOMPARE(MenkUnicode::toUnicode(QStringLiteral("\uE31A\uE27B/\uE263\uE282\n\uE2CE")),
                 QStringLiteral("\u1835\u1822/\u202F\u1822\n\u182C"));
    }
};

QTEST_MAIN(TestMenkUnicode)
#include "tst_menk_unicode.moc"
