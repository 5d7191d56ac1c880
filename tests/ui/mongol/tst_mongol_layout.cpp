// The vertical layout itself: line order, breaking by height, sizes, elision, hit-testing.
#include "MongolFonts.h"
#include "MongolTextLayout.h"

#include <QPainter>
#include <QtTest>

namespace {

const QString kWord = QString::fromUtf16(u"\uE2E4\uE26C\uE325"); // three joined letters
const QString kLongWord =
    QString::fromUtf16(u"\uE2FE\uE291\uE2B9\uE291\uE302\uE291\uE2EA\uE26C\uE326\uE26C\uE27B");

QFont menkFont(int pixels = 20) {
    QFont font(mongol::kMenkFamily);
    font.setPixelSize(pixels);
    return font;
}

QImage render(const MongolTextLayout& layout, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(&painter, QPointF(0, 0), Qt::black);
    return image;
}

// Mean position of the pixels that are mostly `colour`.
QPointF centroid(const QImage& image, QRgb colour) {
    qreal sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool match = colour == qRgb(255, 0, 0) ? qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90
                                                         : qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90;
            if (match) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

QTextLayout::FormatRange colourRange(int start, int length, QColor colour) {
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format.setForeground(colour);
    return range;
}

} // namespace

class TestMongolLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(mongol::loadFonts()); }

    void firstLineIsLeftAndTextRunsDown() {
        MongolTextLayout layout;
        layout.setFont(menkFont());
        const QString text = kLongWord + QLatin1Char('\n') + kLongWord;
        layout.setText(text);
        const int half = int(kLongWord.size());
        layout.setFormats({colourRange(0, half / 2, Qt::red),
                           colourRange(half / 2, half - half / 2, Qt::blue),
                           colourRange(half + 1, half, Qt::blue)});
        QCOMPARE(layout.lineCount(), 2);
        QVERIFY(layout.lineRect(0).right() <= layout.lineRect(1).left() + 0.01);

        const QImage image = render(layout, layout.size().toSize() + QSize(2, 2));
        // Line 1 starts red and goes on blue: its red part is above its blue part.
        const QPointF red = centroid(image, qRgb(255, 0, 0));
        QVERIFY(red.x() >= 0);
        QVERIFY2(red.x() < layout.lineRect(0).right(), "the first line is the left column");
        QVERIFY(red.y() < layout.lineRect(0).height() / 2);
        // The second column is to the right of the first and fully blue.
        QImage right = image.copy(QRect(int(layout.lineRect(1).left()) + 1, 0,
                                        int(layout.lineRect(1).width()) - 1, image.height()));
        QCOMPARE(centroid(right, qRgb(255, 0, 0)), QPointF(-1, -1));
        QVERIFY(centroid(right, qRgb(0, 0, 255)).x() >= 0);
    }

    void breaksByHeight() {
        MongolTextLayout layout;
        layout.setFont(menkFont());
        const QString text = QStringList(10, kWord).join(QLatin1Char(' '));
        layout.setText(text);
        QCOMPARE(layout.lineCount(), 1);
        const QSizeF oneLine = layout.size();
        layout.setExtent(oneLine.height() / 3);
        QVERIFY(layout.lineCount() >= 3);
        QVERIFY(layout.size().height() <= oneLine.height() / 3);
        QCOMPARE(layout.size().width(), oneLine.width() * layout.lineCount());
        for (int i = 1; i < layout.lineCount(); ++i)
            QVERIFY(layout.lineRect(i).left() > layout.lineRect(i - 1).left());
    }

    void sizeIsColumnsByLongestLine() {
        MongolTextLayout layout;
        layout.setFont(menkFont());
        layout.setText(kWord + QLatin1Char('\n') + kLongWord + QLatin1Char('\n') + kWord);
        QCOMPARE(layout.lineCount(), 3);
        qreal width = 0, longest = 0;
        for (int i = 0; i < 3; ++i) {
            width += layout.lineRect(i).width();
            longest = std::max(longest, layout.lineRect(i).height());
        }
        QCOMPARE(layout.size(), QSizeF(width, longest));
        QCOMPARE(layout.lineRect(1).height(), longest);
        // The column is as wide as the font's line height (whole pixels).
        QVERIFY(qAbs(layout.lineRect(0).width() - QFontMetricsF(menkFont()).height()) <= 1);
    }

    void elides() {
        MongolTextLayout layout;
        layout.setFont(menkFont());
        const QString text = QStringList(10, kWord).join(QLatin1Char(' '));
        layout.setText(text);
        const qreal full = layout.size().height();
        layout.setExtent(full / 4);
        layout.setMaxLines(2);
        QCOMPARE(layout.lineCount(), 2);
        QVERIFY(layout.truncated());
        QVERIFY(!layout.displayText().endsWith(QChar(0x2026)));
        layout.setElideMode(Qt::ElideRight);
        QCOMPARE(layout.lineCount(), 2);
        QVERIFY(layout.truncated());
        QVERIFY(layout.displayText().endsWith(QChar(0x2026)));
        QVERIFY(layout.size().height() <= full / 4);
        layout.setMaxLines(0);
        QVERIFY(!layout.truncated());
        QCOMPARE(layout.displayText(), text);
    }

    void hitTesting() {
        MongolTextLayout layout;
        layout.setFont(menkFont());
        layout.setText(kLongWord + QLatin1Char('\n') + kWord);
        const QRectF first = layout.lineRect(0);
        const QRectF second = layout.lineRect(1);
        QCOMPARE(layout.positionAt(QPointF(first.center().x(), -5)), 0);
        QCOMPARE(layout.positionAt(QPointF(first.center().x(), first.bottom() + 50)), kLongWord.size());
        QCOMPARE(layout.positionAt(QPointF(second.center().x(), 0)), kLongWord.size() + 1);
        QCOMPARE(layout.characterAt(QPointF(second.center().x(), 1)), kLongWord.size() + 1);
        QCOMPARE(layout.characterAt(QPointF(second.center().x(), second.bottom() + 5)), -1);
        // The caret before position p lies across the column, where p's glyph begins.
        const QRectF caret = layout.cursorRect(3, 2);
        QCOMPARE(caret.left(), first.left());
        QCOMPARE(caret.width(), first.width());
        QCOMPARE(caret.height(), 2.0);
        QVERIFY(caret.top() > 0 && caret.top() < first.bottom());
        QCOMPARE(layout.positionAt(QPointF(first.center().x(), caret.top() + 0.5)), 3);
    }
};

QTEST_MAIN(TestMongolLayout)
#include "tst_mongol_layout.moc"
