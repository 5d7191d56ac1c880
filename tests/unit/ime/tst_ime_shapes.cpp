/*
 * Qt tests for ShapeUtil. getCharShape maps one glyph to its shape key, and signature concatenates
 * those keys over a text. Glyphs that look alike share a key: medial a, e and n all give "0". Text
 * that is not one glyph in the letter range is returned unchanged. A range test checks that every
 * letter has a short key distinct from the glyph itself.
 */
#include "ime/core/ShapeUtil.h"

#include <QSet>
#include <QTest>

using ime::ShapeUtil;

class TestImeShapes : public QObject {
    Q_OBJECT
private slots:
    void keyOfGlyph_data();
    void keyOfGlyph();
    void tableCoversEveryLetter();
    void signatureJoinsKeys();
};

void TestImeShapes::keyOfGlyph_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("medial a") << QStringLiteral(u"\uE26C") << "0";
    QTest::newRow("medial e") << QStringLiteral(u"\uE276") << "0";
    QTest::newRow("medial n without dot") << QStringLiteral(u"\uE2B8") << "0";
    QTest::newRow("medial u") << QStringLiteral(u"\uE291") << "5";
    QTest::newRow("medial o") << QStringLiteral(u"\uE289") << "5";
    QTest::newRow("t") << QStringLiteral(u"\uE308") << "r";
    QTest::newRow("d") << QStringLiteral(u"\uE30E") << "r";
    QTest::newRow("first letter") << QStringLiteral(u"\uE264") << "12";
    QTest::newRow("last letter") << QStringLiteral(u"\uE34F") << "55";
    QTest::newRow("final kha") << QStringLiteral(u"\uE33B") << "?";
    QTest::newRow("ng final") << QStringLiteral(u"\uE2BB") << "043";
    // Codes on either side of the letter range, plain characters, two glyphs together and empty
    // text all come back unchanged.
    QTest::newRow("below the letters") << QStringLiteral(u"\uE263") << QStringLiteral(u"\uE263");
    QTest::newRow("above the letters") << QStringLiteral(u"\uE350") << QStringLiteral(u"\uE350");
    QTest::newRow("space") << " "
                           << " ";
    QTest::newRow("latin letter") << "a"
                                  << "a";
    QTest::newRow("two glyphs") << QStringLiteral(u"\uE264\uE264") << QStringLiteral(u"\uE264\uE264");
    QTest::newRow("empty") << ""
                           << "";
}

void TestImeShapes::keyOfGlyph() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(ShapeUtil::getCharShape(text), key);
}

void TestImeShapes::tableCoversEveryLetter() {
    QSet<QString> keys;
    // Walks every unit from firstLetter to lastLetter inclusive. The failure message is the unit
    // in hex, so a missing table entry is named directly.
    for (char16_t unit = ShapeUtil::firstLetter; unit <= ShapeUtil::lastLetter; ++unit) {
        const QString key = ShapeUtil::getCharShape(QString(QChar(unit)));
        QVERIFY2(!key.isEmpty() && key.size() <= 3, qPrintable(QString::number(unit, 16)));
        // A key equal to the glyph would mean the unchanged pass-through, so this shows that the
        // unit has an entry in the table.
        QVERIFY2(key != QString(QChar(unit)), qPrintable(QString::number(unit, 16)));
        keys.insert(key);
    }
    // Many glyphs share a key, so the count of distinct keys is smaller than the number of units
    // in the range.
    QCOMPARE(keys.size(), 75);
}

void TestImeShapes::signatureJoinsKeys() {
    // Keys are joined without separators: "1" + "0" reads as "10".
    QCOMPARE(ShapeUtil::signature(QStringLiteral(u"\uE267\uE26C")), QStringLiteral("10"));
    // A single glyph with key "10" gives the same signature as the two-glyph text above, so
    // different glyph sequences can share a signature.
    QCOMPARE(ShapeUtil::signature(QStringLiteral(u"\uE266")), QStringLiteral("10"));
    // Characters without a key pass through unchanged: E264 gives "12", and the space and "x" stay
    // as they are.
    QCOMPARE(ShapeUtil::signature(QStringLiteral(u"\uE264 x")), QStringLiteral("12 x"));
}

// Builds main without an application object.
QTEST_APPLESS_MAIN(TestImeShapes)
#include "tst_ime_shapes.moc"
