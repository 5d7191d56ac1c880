// The bundled fonts, checked like a typographer would: every Menk code is in OnonSans, every
// letter draws ink and no two letters that must look different draw the same bitmap; the
// required ligatures join; MenkQagan is bolder; the Chinese subset and the icons are complete.
#include "MenkShapeKeys.h"
#include "MongolFonts.h"
#include "MongolIcons.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

constexpr char16_t kFirstLetter = 0xE264;
constexpr char16_t kLastLetter = 0xE34F;

QFont fontOf(const QString& family, int pixels = 40) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// `text` drawn with `font` alone (no fallback), on one line, black on white.
QImage render(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QSize size(int(std::ceil(line.naturalTextWidth())) + 40, int(std::ceil(line.height())) + 20);
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(20, 10));
    return image;
}

int ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            n += row[x] < 128;
    }
    return n;
}

QJsonObject glyphTable() {
    QFile file(qEnvironmentVariable("TAVELO_SOURCE_DIR") +
               QStringLiteral("/tools/menkfont/menk_glyphs.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString code(const QString& hex) {
    return QString(QChar(char16_t(hex.toUShort(nullptr, 16))));
}

QList<quint32> glyphsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

} // namespace

class TestMongolFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(mongol::loadFonts());
        QVERIFY(mongol::loadFonts()); // a second call is harmless
        for (const QString& family :
             {mongol::kMenkFamily, mongol::kMenkTitleFamily, mongol::kChineseFamily, mongol::kIconFamily})
            QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
        for (const char* name :
             {"OnonSans.ttf", "MenkQagan.ttf", "NotoSansSCSubset.otf", "MaterialIcons-Regular.ttf"})
            qInfo("%s: %lld bytes", name,
                  QFile(QStringLiteral(":/tavelo/fonts/") + QLatin1String(name)).size());
    }

    void everyMenkCodeIsInOnonSans() {
        const QRawFont raw = QRawFont::fromFont(fontOf(mongol::kMenkFamily));
        QCOMPARE(raw.familyName(), mongol::kMenkFamily);
        for (char16_t c = 0xE234; c <= kLastLetter; ++c)
            QVERIFY2(raw.supportsCharacter(QChar(c)), qPrintable(QString::number(c, 16)));
        for (char16_t c : {u' ', u'\u00A0', u'\u202F', u'\u2026'})
            QVERIFY(raw.supportsCharacter(QChar(c)));
    }

    void lettersDrawInkAndLookAlikesAreTheOnlyTwins() {
        const QFont font = fontOf(mongol::kMenkFamily);
        QHash<QByteArray, QList<char16_t>> byBitmap;
        for (char16_t c = kFirstLetter; c <= kLastLetter; ++c) {
            const QImage image = render(QString(QChar(c)), font);
            QVERIFY2(ink(image) > 20, qPrintable(QString::number(c, 16)));
            const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            byBitmap[QCryptographicHash::hash(bits, QCryptographicHash::Sha1)].append(c);
        }
        int shared = 0;
        for (const QList<char16_t>& twins : std::as_const(byBitmap)) {
            for (char16_t other : twins) {
                const char* key = kMenkShapeKeys[twins.first() - kFirstLetter];
                const char* otherKey = kMenkShapeKeys[other - kFirstLetter];
                QVERIFY2(qstrcmp(key, otherKey) == 0,
                         qPrintable(QStringLiteral("%1 (key %2) and %3 (key %4) draw the same bitmap")
                                        .arg(QString::number(twins.first(), 16), QLatin1String(key),
                                             QString::number(other, 16), QLatin1String(otherKey))));
            }
            shared += int(twins.size()) - 1;
        }
        qInfo("%lld distinct letter bitmaps, %d codes share one with a look-alike",
              qsizetype(byBitmap.size()), shared);
    }

    void punctuationDrawsInkAndUnknownCodesAreBlank() {
        const QJsonObject table = glyphTable();
        QVERIFY2(!table.isEmpty(), "the glyph table is readable");
        const QJsonObject punct = table.value(QStringLiteral("punct")).toObject();
        const QFont font = fontOf(mongol::kMenkFamily);
        for (char16_t c = 0xE234; c < kFirstLetter; ++c) {
            const QString hex = QString::number(c, 16).toUpper();
            const int drawn = ink(render(QString(QChar(c)), font));
            if (hex == QLatin1String("E263")) // narrow no-break space
                QCOMPARE(drawn, 0);
            else if (punct.contains(hex))
                QVERIFY2(drawn > 10, qPrintable(hex));
            else
                QVERIFY2(drawn == 0,
                         qPrintable(hex + QStringLiteral(" has no known meaning and stays blank")));
        }
    }

    void requiredLigaturesJoin() {
        const QJsonArray ligatures = glyphTable().value(QStringLiteral("ligatures")).toArray();
        QVERIFY(ligatures.size() > 100);
        const QFont font = fontOf(mongol::kMenkFamily);
        for (const QJsonValue& value : ligatures) {
            const QJsonArray pair = value.toArray();
            const QString text = code(pair.at(0).toString()) + code(pair.at(1).toString());
            const QList<quint32> glyphs = glyphsOf(text, font);
            QVERIFY2(glyphs.size() == 1,
                     qPrintable(pair.at(0).toString() + QLatin1Char('+') + pair.at(1).toString()));
            QVERIFY(glyphs != glyphsOf(text.left(1), font));
        }
    }

    void wordsAreJoined_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("know") << QString::fromUtf16(u"\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5");
        QTest::newRow("delete") << QString::fromUtf16(u"\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D");
        QTest::newRow("song") << QString::fromUtf16(u"\uE30E\uE26C\uE2EC\uE291\uE28D");
        QTest::newRow("b+a ligature") << QString::fromUtf16(u"\uE2C1\uE26C\uE325");
    }

    void wordsAreJoined() {
        // Drawn horizontally, a joined word's stem leaves no empty pixel column from its first
        // ink to its last.
        QFETCH(QString, word);
        const QImage image = render(word, fontOf(mongol::kMenkFamily));
        int first = -1, last = -1;
        QList<bool> inked(image.width());
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height() && !inked[x]; ++y)
                inked[x] = image.constScanLine(y)[x] < 128;
            if (inked[x]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        QVERIFY(first >= 0);
        for (int x = first; x <= last; ++x)
            QVERIFY2(inked[x], qPrintable(QStringLiteral("gap at x=%1").arg(x)));
    }

    void menkQaganIsBolder() {
        const QString text = QString::fromUtf16(u"\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5");
        const int regular = ink(render(text, fontOf(mongol::kMenkFamily)));
        const int bold = ink(render(text, fontOf(mongol::kMenkTitleFamily)));
        QCOMPARE(QRawFont::fromFont(fontOf(mongol::kMenkTitleFamily)).familyName(), mongol::kMenkTitleFamily);
        qInfo("ink: OnonSans %d, MenkQagan %d", regular, bold);
        QVERIFY(bold > regular * 1.2);
    }

    void chineseSubsetCoversTheFixedTexts() {
        QFile file(qEnvironmentVariable("TAVELO_SOURCE_DIR") +
                   QStringLiteral("/tools/menkfont/fixed_chinese.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString texts = QString::fromUtf8(file.readAll());
        const QRawFont raw = QRawFont::fromFont(fontOf(mongol::kChineseFamily));
        QCOMPARE(raw.familyName(), mongol::kChineseFamily);
        int chinese = 0;
        for (QChar c : texts) {
            if (c == QLatin1Char('\n'))
                continue;
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
            chinese += c.unicode() >= 0x2E80;
        }
        QVERIFY(chinese >= 76);
        for (char16_t c = 0x20; c < 0x7F; ++c)
            QVERIFY(raw.supportsCharacter(QChar(c)));
        QVERIFY(raw.supportsCharacter(QChar(0x039B)));
        // Menk codes never fall to the icon font's private-use glyphs: OnonSans has them all,
        // and the Chinese subset has none.
        QVERIFY(!raw.supportsCharacter(QChar(0xE26C)));
    }

    void everyIconIsInMaterialIcons() {
        const QFont font = fontOf(mongol::kIconFamily);
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), mongol::kIconFamily);
        const QList<char16_t> codes = MongolIcons::allCodePoints();
        QCOMPARE(codes.size(), MongolIcons::allNames().size());
        for (char16_t c : codes) {
            QVERIFY2(raw.supportsCharacter(QChar(c)), qPrintable(QString::number(c, 16)));
            QVERIFY2(ink(render(QString(QChar(c)), font)) > 20, qPrintable(QString::number(c, 16)));
        }
        QCOMPARE(MongolIcons::home(), QString(QChar(0xE88A)));
    }
};

QTEST_MAIN(TestMongolFonts)
#include "tst_mongol_fonts.moc"
