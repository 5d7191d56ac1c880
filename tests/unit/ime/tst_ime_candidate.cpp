/*
 * Tests the candidate bar logic and the panel geometry helpers. FakeConverter stands in for the
 * word converter: it yields a fixed number of "cN" candidates for any pending text, chosen next
 * words after a confirmation, and it records every confirmed word. Bar gives that converter to
 * MongolCandidateLogic and sends typed text through convertInsert. The tests then follow the page
 * index, the text handed back for insertion, the confirmed words and the moves between the closed,
 * composing and nextWord states. The geometry tests call pure functions of caret, sizes and counts
 * against an 880 by 670 window.
 */
#include "ImeTestUtil.h"

#include "ime/core/CandidatePanelGeometry.h"
#include "ime/core/MenkLayoutConverter.h"
#include "ime/core/MongolCandidateLogic.h"

#include <QSignalSpy>
#include <QTest>

using namespace ime;
using State = MongolCandidateLogic::State;

namespace {

// Gives a chosen number of candidates "c0", "c1", … for any pending text, and chosen next
// words after a confirmed word, so that paging can be driven exactly.
class FakeConverter : public MenkLayoutConverter {
public:
    // 23 candidates make pages of 10, 10 and 3 cells, so pages 0 to 2 exist; the paging and pick
    // rows rely on this layout.
    int candidateCount = 23;
    // Copied into the suggestions on every confirmWord. It is empty by default, so a confirmation
    // then leaves nothing to show and the bar closes.
    QStringList nextWords;
    // Each word passed to confirmWord, in order and as received, so tests can see the text the
    // logic confirms, including any trailing spaces.
    QStringList confirmed;

    // The base class updates the layout text first, then its suggestions are replaced, so the
    // candidate count never depends on the real letter rules.
    void appendLayoutText(const QString& letter) override {
        MenkLayoutConverter::appendLayoutText(letter);
        _fill();
    }
    // Refills only while text remains; once the text is empty, the suggestions stay as the base
    // class left them.
    void backspaceLayoutText(bool all) override {
        MenkLayoutConverter::backspaceLayoutText(all);
        if (!_layoutText.isEmpty())
            _fill();
    }
    // Records the word before the base call, and sets the next words after it, because the base
    // confirmation clears the suggestions and would otherwise wipe them.
    void confirmWord(const QString& word) override {
        confirmed.append(word);
        MenkLayoutConverter::confirmWord(word);
        _suggestions = nextWords;
    }

private:
    // Names are zero-based: "c12" is the thirteenth candidate, the third cell of page 1.
    void _fill() {
        _suggestions.clear();
        for (int i = 0; i < candidateCount; ++i)
            _suggestions.append(QStringLiteral("c%1").arg(i));
    }
};

// The raw converter pointer stays usable for tests while the logic owns the object through the
// unique_ptr. converter is declared first, so it exists before logic is built from it.
struct Bar {
    FakeConverter* converter = new FakeConverter;
    MongolCandidateLogic logic{std::unique_ptr<MenkLayoutConverter>(converter)};

    // Returns the text the logic wants inserted in the field, or nullopt when it keeps the key for
    // itself.
    std::optional<QString> type(const QString& text) { return logic.convertInsert(text); }
    void typeLetters(const QString& letters) {
        for (const QChar letter : letters)
            QVERIFY(!type(QString(letter)));
    }
};

} // namespace

class TestImeCandidate : public QObject {
    Q_OBJECT
private slots:
    void paging_data();
    void paging();
    void pickOnPage_data();
    void pickOnPage();
    void digitPastTheEndIsTyped();
    void withoutCandidates_data();
    void withoutCandidates();
    void enter();
    void backspace();
    void states();
    void pageStaysOnAShrunkList();
    void taps();
    void realConverter();
    void hardPanelPosition_data();
    void hardPanelPosition();
    void hardPanelPage_data();
    void hardPanelPage();
    void softPanel();
    void cellLabels();
};

// pages holds the page index after each key. With three pages, "=" from 2 wraps to 0 and "-" from
// 0 wraps to 2.
void TestImeCandidate::paging_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("forward wraps") << "===" << QList<int>{1, 2, 0};
    QTest::newRow("back wraps to last") << "-" << QList<int>{2};
    QTest::newRow("back and forth") << "=-" << QList<int>{1, 0};
}

void TestImeCandidate::paging() {
    QFETCH(QString, keys);
    QFETCH(QList<int>, pages);
    Bar bar;
    bar.typeLetters("ba");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(bar.type(QString(keys[i])), std::nullopt);
        QCOMPARE(bar.logic.pageIndex(), pages[i]);
    }
    // Page keys never change the pending text.
    QCOMPARE(bar.logic.layoutText(), QStringLiteral("ba"));
}

// On page 1 the cells hold candidates 10 to 19. Digit "3" gives 10 + 2 = c12, space gives the
// first cell c10, and "0" gives the tenth cell c19.
void TestImeCandidate::pickOnPage_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("picked");
    QTest::newRow("digit 3 on page 1") << "3"
                                       << "c12";
    QTest::newRow("space on page 1") << " "
                                     << "c10";
    QTest::newRow("digit 0 on page 1") << "0"
                                       << "c19";
}

void TestImeCandidate::pickOnPage() {
    QFETCH(QString, key);
    QFETCH(QString, picked);
    Bar bar;
    bar.converter->nextWords = {"n1", "n2"};
    bar.typeLetters("ba");
    bar.type("=");
    // The field gets the word plus one space, the converter gets it plus two spaces; after a pick
    // the page returns to 0 and the next words show.
    QCOMPARE(bar.type(key), picked + u' ');
    QCOMPARE(bar.converter->confirmed, QStringList{picked + QStringLiteral("  ")});
    QCOMPARE(bar.logic.pageIndex(), 0);
    QCOMPARE(bar.logic.state(), State::nextWord);
    QCOMPARE(bar.logic.suggestions(), (QStringList{"n1", "n2"}));
}

void TestImeCandidate::digitPastTheEndIsTyped() {
    Bar bar;
    bar.typeLetters("ba");
    bar.type("-"); // page 2 of 23: candidates 20, 21, 22
    // "5" on page 2 would be candidate 24, past the last one (22), so it is typed as a character:
    // it is confirmed as "5" and inserted with a space.
    QCOMPARE(bar.type("5"), QStringLiteral("5 "));
    QCOMPARE(bar.converter->confirmed, QStringList{"5"});
    QVERIFY(bar.logic.layoutText().isEmpty());
    QCOMPARE(bar.logic.state(), State::closed);
    QVERIFY(!bar.logic.isShown());
}

// With nothing pending every key passes through. Digits and punctuation gain a trailing space,
// space, page keys and line break go as they are, and empty text inserts nothing.
void TestImeCandidate::withoutCandidates_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("inserted");
    QTest::newRow("digit") << "1" << std::optional<QString>("1 ");
    QTest::newRow("space") << " " << std::optional<QString>(" ");
    QTest::newRow("next page") << "=" << std::optional<QString>("=");
    QTest::newRow("previous page") << "-" << std::optional<QString>("-");
    QTest::newRow("punctuation") << "?" << std::optional<QString>("? ");
    QTest::newRow("menk punctuation")
        << QStringLiteral(u"\uE23E") << std::optional<QString>(QStringLiteral(u"\uE23E "));
    QTest::newRow("line break") << "\n" << std::optional<QString>("\n");
    QTest::newRow("nothing") << "" << std::optional<QString>();
}

void TestImeCandidate::withoutCandidates() {
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, inserted);
    Bar bar;
    QCOMPARE(bar.type(key), inserted);
    QCOMPARE(bar.logic.state(), State::closed);
    QVERIFY(!bar.logic.isShown());
}

void TestImeCandidate::enter() {
    Bar bar;
    bar.typeLetters("bayar");
    // Enter inserts the pending Latin text itself, not a candidate, and confirms it. A second
    // Enter with nothing pending is an ordinary line break.
    QCOMPARE(bar.type("\n"), QStringLiteral("bayar"));
    QCOMPARE(bar.converter->confirmed, QStringList{"bayar"});
    QCOMPARE(bar.logic.state(), State::closed);
    QCOMPARE(bar.type("\n"), QStringLiteral("\n"));
}

void TestImeCandidate::backspace() {
    Bar bar;
    // backspace returns true when the logic used the key, false when the field should delete.
    QVERIFY(!bar.logic.backspace()); // nothing pending: the field deletes
    bar.converter->nextWords = {"n1"};
    bar.typeLetters("ab");
    QVERIFY(bar.logic.backspace());
    QCOMPARE(bar.logic.layoutText(), QStringLiteral("a"));
    // After the backspace the list is refilled for "a", so space picks its first candidate.
    QCOMPARE(bar.type(" "), QStringLiteral("c0 "));
    QCOMPARE(bar.logic.state(), State::nextWord);
    // With next words showing, backspace only closes them.
    QVERIFY(bar.logic.backspace());
    QCOMPARE(bar.logic.state(), State::closed);
    QVERIFY(!bar.logic.isShown());
    QVERIFY(!bar.logic.backspace());
}

// shownChanged fires only when visibility flips, refreshed on an update while shown. The four
// changes are: opened by "b", closed by the pick, reopened by "a", and closed by the first
// dismiss; the second dismiss adds none.
void TestImeCandidate::states() {
    Bar bar;
    QSignalSpy shown(&bar.logic, &MongolCandidateLogic::shownChanged);
    QSignalSpy refreshed(&bar.logic, &MongolCandidateLogic::refreshed);
    QCOMPARE(bar.logic.state(), State::closed);
    bar.typeLetters("b");
    QCOMPARE(bar.logic.state(), State::composing);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.back().front().toBool(), true);
    bar.typeLetters("a");
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(shown.count(), 1);
    // A picked word with no next words closes the bar.
    QCOMPARE(bar.type("2"), QStringLiteral("c1 "));
    QCOMPARE(bar.logic.state(), State::closed);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.back().front().toBool(), false);
    // Escape or detaching the field: always closed.
    bar.converter->nextWords = {"n"};
    bar.typeLetters("a");
    // "." confirms the pending word and opens the next words, since nextWords is set.
    bar.type(".");
    QCOMPARE(bar.logic.state(), State::nextWord);
    bar.logic.dismiss();
    QCOMPARE(bar.logic.state(), State::closed);
    QVERIFY(!bar.logic.isShown());
    bar.logic.dismiss();
    QCOMPARE(shown.count(), 4);
}

void TestImeCandidate::pageStaysOnAShrunkList() {
    Bar bar;
    bar.typeLetters("ba");
    bar.type("-");
    QCOMPARE(bar.logic.pageIndex(), 2);
    // From page 2, shrinking to 12 candidates leaves pages 0 and 1, so the index is pulled back to
    // 1. There digit "2" is cell 10 + 1 = c11.
    bar.converter->candidateCount = 12;
    bar.typeLetters("y");
    QCOMPARE(bar.logic.pageIndex(), 1); // the page shown is the list's last
    QCOMPARE(bar.type("2"), QStringLiteral("c11 "));
}

void TestImeCandidate::taps() {
    Bar bar;
    bar.typeLetters("ba");
    bar.type("=");
    // tapHardCell takes the absolute candidate index, not the position on the page.
    QCOMPARE(bar.logic.tapHardCell(12), QStringLiteral("c12 ")); // its digit is "3"
    bar.typeLetters("ba");
    QCOMPARE(bar.logic.tapSoftCell(17), QStringLiteral("c17 ")); // no paging on the soft panel
    QCOMPARE(bar.converter->confirmed.back(), QStringLiteral("c17"));
    // No next words are set, so the bar closed after the first tap and the same cell now gives
    // nothing.
    QCOMPARE(bar.logic.tapSoftCell(17), std::nullopt);
    QCOMPARE(bar.logic.tapHardCell(-1), std::nullopt);
}

// Uses the real letter rules: "ere" gives two candidates, and "2" picks the second.
void TestImeCandidate::realConverter() {
    MongolCandidateLogic logic(std::make_unique<MenkLayoutConverter>());
    for (const QChar letter : QStringLiteral("ere"))
        QVERIFY(!logic.convertInsert(QString(letter)));
    QCOMPARE(logic.suggestions().size(), 2);
    QCOMPARE(logic.convertInsert("2"), glyphs("E271 E325 E274") + u' ');
    QCOMPARE(logic.state(), State::closed);
}

// Cells are 30 wide, so ten cells take 300. The panel stays right of the caret while x + width <
// 880: 579 + 300 = 879 fits, but 580 + 300 = 880 moves it to 580 - 300 - 20 = 260. Vertically the
// rows imply a 200 high panel: 469 + 200 = 669 fits, 470 flips above to 470 - 200 - 20 = 250. In
// the corner, 860 + 30 = 890 gives 860 - 30 - 16 = 814, and 660 - 200 - 16 = 444.
void TestImeCandidate::hardPanelPosition_data() {
    QTest::addColumn<QPointF>("caret");
    QTest::addColumn<double>("caretSize");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QPointF>("topLeft");
    const QSizeF window(880, 670);
    QTest::newRow("room on both sides") << QPointF(100, 100) << 20.0 << 10 << QPointF(100, 100);
    QTest::newRow("just fits right") << QPointF(579, 100) << 20.0 << 10 << QPointF(579, 100);
    QTest::newRow("reaches right edge") << QPointF(580, 100) << 20.0 << 10 << QPointF(260, 100);
    QTest::newRow("fewer cells fit") << QPointF(780, 100) << 20.0 << 3 << QPointF(780, 100);
    QTest::newRow("reaches bottom") << QPointF(100, 470) << 20.0 << 10 << QPointF(100, 250);
    QTest::newRow("just fits bottom") << QPointF(100, 469) << 20.0 << 10 << QPointF(100, 469);
    QTest::newRow("corner") << QPointF(860, 660) << 16.0 << 1 << QPointF(814, 444);
}

void TestImeCandidate::hardPanelPosition() {
    QFETCH(QPointF, caret);
    QFETCH(double, caretSize);
    QFETCH(int, shown);
    QFETCH(QPointF, topLeft);
    QCOMPARE(candidate_panel::hardPanelPosition(caret, caretSize, QSizeF(880, 670), shown), topLeft);
}

// A page past the end shows the last page's range, yet isLastPage is false because 5 is not 2.
// With no candidates the range is empty and counts as the last page.
void TestImeCandidate::hardPanelPage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("last");
    QTest::newRow("full first page") << 23 << 0 << 0 << 10 << false;
    QTest::newRow("last page") << 23 << 2 << 20 << 3 << true;
    QTest::newRow("page past the end") << 23 << 5 << 20 << 3 << false;
    QTest::newRow("exactly ten") << 10 << 0 << 0 << 10 << true;
    QTest::newRow("no candidates") << 0 << 0 << 0 << 0 << true;
}

void TestImeCandidate::hardPanelPage() {
    QFETCH(int, count);
    QFETCH(int, page);
    QFETCH(int, first);
    QFETCH(int, shown);
    QFETCH(bool, last);
    const candidate_panel::PageRange range = candidate_panel::hardPageRange(count, page);
    QCOMPARE(range.first, first);
    QCOMPARE(range.count, shown);
    QCOMPARE(candidate_panel::isLastPage(count, page), last);
    // Width is 30 per shown cell, so a hard panel of 3 cells is 90 wide.
    QCOMPARE(candidate_panel::hardPanelWidth(range.count), 30.0 * shown);
}

void TestImeCandidate::softPanel() {
    using namespace candidate_panel;
    QCOMPARE(softPanelLeft(QPointF(100, 50), 20, 880, 23), 100.0);
    // With 23 candidates the soft panel is 150 wide: 730 + 150 reaches 880, so it moves left by
    // its width and the caret size. Two candidates leave it narrow enough to fit at 800.
    QCOMPARE(softPanelLeft(QPointF(730, 50), 20, 880, 23), 730.0 - 150 - 20); // 730 + 150 reaches 880
    QCOMPARE(softPanelLeft(QPointF(800, 50), 20, 880, 2), 800.0);
    // The bottom margin is the window height minus the given value: 670 - 300 = 370.
    QCOMPARE(softPanelBottomMargin(670, 300), 370.0);
    QCOMPARE(softPanelSize(23, 120, 40, 20), QSizeF(150, 120 + 20 + 32));
    QCOMPARE(softPanelSize(1, 10, 60, 20), QSizeF(76, 50 + 20 + 32)); // text width at least 50
    // "abc" and "xyz" tie at three letters; the earlier one, at index 1, wins. An empty list gives
    // -1.
    QCOMPARE(longestCandidateIndex({"ab", "abc", "xyz", "a"}), 1);
    QCOMPARE(longestCandidateIndex({}), -1);
}

void TestImeCandidate::cellLabels() {
    // Labels count from 1. Digits run 1 to 9 then 0 within each page of ten, so cell 22 (page 2,
    // third cell) is "3".
    QCOMPARE(candidate_panel::cellLabel(0, "x"), QStringLiteral("1. x"));
    QCOMPARE(candidate_panel::digitForCell(8), QStringLiteral("9"));
    QCOMPARE(candidate_panel::digitForCell(9), QStringLiteral("0"));
    QCOMPARE(candidate_panel::digitForCell(10), QStringLiteral("1"));
    QCOMPARE(candidate_panel::digitForCell(22), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestImeCandidate)
#include "tst_ime_candidate.moc"
