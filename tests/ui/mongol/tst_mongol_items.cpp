// The QML items of the toolkit, offscreen: sizes, elision, spans, the text field's editing, the
// list tile, buttons and the popup menu.
#include "MongolListTile.h"
#include "MongolRichText.h"
#include "MongolTestScene.h"
#include "MongolText.h"
#include "MongolTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(MongolPlugin)

namespace {

const QString kKnow = QString::fromUtf16(u"\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5");
const QString kSong = QString::fromUtf16(u"\uE30E\uE26C\uE2EC\uE291\uE28D");

} // namespace

class TestMongolItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(MongolTestScene::init()); }

    void textImplicitSizeAndBreaking() {
        MongolTestScene scene;
        QVERIFY2(scene.load(R"(
            import QtQuick
            import Mongol
            Item {
                width: 400; height: 400
                property string words
                MongolText { objectName: "free"; text: parent.words; font.pixelSize: 20 }
                MongolText { objectName: "bounded"; x: 100; text: parent.words; font.pixelSize: 20; height: 120 }
            })",
                            {{"words", QStringList(6, kKnow).join(QLatin1Char(' '))}}),
                 qPrintable(scene.errors()));
        auto* free = scene.find<MongolText>(QStringLiteral("free"));
        auto* bounded = scene.find<MongolText>(QStringLiteral("bounded"));
        QVERIFY(free && bounded);
        QCOMPARE(free->lineCount(), 1);
        QCOMPARE(free->height(), free->implicitHeight());
        QCOMPARE(free->width(), free->implicitWidth());
        QVERIFY(free->implicitHeight() > 300);
        QVERIFY(free->implicitWidth() > 20 && free->implicitWidth() < 40);

        QVERIFY(bounded->lineCount() >= 3);
        QVERIFY(bounded->implicitHeight() <= 120);
        QCOMPARE(bounded->implicitWidth(), free->implicitWidth() * bounded->lineCount());
        // Lines stack left to right.
        for (int i = 1; i < bounded->lineCount(); ++i)
            QVERIFY(bounded->lineRect(i).left() >= bounded->lineRect(i - 1).right() - 0.01);

        // Taller: fewer columns.
        const int lines = bounded->lineCount();
        bounded->setHeight(250);
        QVERIFY(bounded->lineCount() < lines);

        const QImage image = scene.grab();
        QVERIFY(MongolTestScene::inkPixels(image, QRect(0, 0, 40, 400)) > 100);
    }

    void textElides() {
        MongolTestScene scene;
        QVERIFY(scene.load(R"(
            import QtQuick
            import Mongol
            MongolText { height: 100; maxLines: 1; elide: Qt.ElideRight; font.pixelSize: 20 })"));
        auto* text = qobject_cast<MongolText*>(scene.root());
        QSignalSpy layoutSpy(text, &MongolText::layoutChanged);
        text->setText(QStringList(6, kKnow).join(QLatin1Char(' ')));
        QVERIFY(layoutSpy.count() >= 1);
        QCOMPARE(text->lineCount(), 1);
        QVERIFY(text->truncated());
        QVERIFY(text->textLayout().displayText().endsWith(QChar(0x2026)));
        QVERIFY(text->implicitHeight() <= 100);
        text->setText(kSong);
        QVERIFY(!text->truncated());
        QCOMPARE(text->textLayout().displayText(), kSong);
    }

    void richTextSpans() {
        MongolTestScene scene;
        QVERIFY2(scene.load(R"(
            import QtQuick
            import Mongol
            MongolRichText {
                id: rich
                property int taps: 0
                font.pixelSize: 20
                MongolSpan { objectName: "plain"; text: "\uE30E\uE26C\uE2EC\uE291\uE28D " }
                MongolSpan { objectName: "link"; text: "\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5"; color: "blue"; underline: true; onTapped: rich.taps++ }
                MongolSpan { text: " 已阅读" }
            })"),
                 qPrintable(scene.errors()));
        auto* rich = qobject_cast<MongolRichText*>(scene.root());
        QVERIFY(rich);
        QCOMPARE(rich->spanList().size(), 3);
        QCOMPARE(rich->text(), kSong + QLatin1Char(' ') + kKnow + QStringLiteral(" 已阅读"));
        QVERIFY(!rich->spanList().at(0)->isLink());
        QVERIFY(rich->spanList().at(1)->isLink());

        const QList<QRectF> first = rich->spanRects(0);
        const QList<QRectF> link = rich->spanRects(1);
        QCOMPARE(first.size(), 1);
        QCOMPARE(link.size(), 1);
        QVERIFY(link.first().top() >= first.first().bottom() - 1); // the link comes further down
        QCOMPARE(rich->spanAt(first.first().center().x(), first.first().top() + 3), 0);
        QCOMPARE(rich->spanAt(link.first().center().x(), link.first().center().y()), 1);
        QCOMPARE(rich->spanAt(link.first().center().x(), rich->height() + 10), -1);

        const QImage image = scene.grab();
        // The link is blue.
        int blue = 0;
        const QRect box = link.first().toAlignedRect().intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                blue += qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 100;
        QVERIFY(blue > 20);

        // A click on the link taps it; a click on plain text does not.
        QSignalSpy spanSpy(rich, &MongolRichText::spanTapped);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, link.first().center().toPoint());
        QCOMPARE(rich->property("taps").toInt(), 1);
        QCOMPARE(spanSpy.count(), 1);
        QCOMPARE(spanSpy.at(0).at(0).toInt(), 1);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(int(first.first().center().x()), 4));
        QCOMPARE(rich->property("taps").toInt(), 1);
    }

    void textFieldEditing() {
        MongolTestScene scene;
        QVERIFY2(scene.load(R"(
            import QtQuick
            import Mongol
            Item {
                width: 120; height: 300
                MongolTextField { objectName: "field"; x: 10; y: 10; height: 260; label: "\uE2CE\uE26C\uE281\uE2DC\uE28D"; font.pixelSize: 18 }
            })"),
                 qPrintable(scene.errors()));
        auto* field = scene.find<MongolTextField>(QStringLiteral("field"));
        QVERIFY(field);
        QSignalSpy textSpy(field, &MongolTextField::textChanged);
        QSignalSpy valueSpy(field, &MongolTextField::editingValueChanged);
        QVERIFY(!field->isLabelFloating());

        // Backspace at 0 does nothing.
        field->deleteBackward();
        QCOMPARE(field->text(), QString());
        QCOMPARE(textSpy.count(), 0);

        field->insert(kSong);
        QCOMPARE(field->text(), kSong);
        QCOMPARE(field->cursorPosition(), kSong.size());
        QVERIFY(field->isLabelFloating());

        // Insert over a selection replaces it.
        field->select(1, 3);
        QCOMPARE(field->selectedText(), kSong.mid(1, 2));
        field->insert(QStringLiteral("X"));
        QCOMPARE(field->text(), kSong.left(1) + QLatin1Char('X') + kSong.mid(3));
        QCOMPARE(field->cursorPosition(), 2);
        QCOMPARE(field->selectionStart(), 2);
        QCOMPARE(field->selectionEnd(), 2);

        // Caret moves: a move collapses a selection; Shift extends it; the ends stop it.
        field->moveCursor(-1);
        QCOMPARE(field->cursorPosition(), 1);
        field->moveCursor(2, true);
        QCOMPARE(field->selectionStart(), 1);
        QCOMPARE(field->selectionEnd(), 3);
        field->moveCursor(-1);
        QCOMPARE(field->cursorPosition(), 1);
        field->moveCursor(-10);
        QCOMPARE(field->cursorPosition(), 0);
        field->deleteBackward();
        QCOMPARE(field->text(), kSong.left(1) + QLatin1Char('X') + kSong.mid(3));
        field->moveCursor(100);
        QCOMPARE(field->cursorPosition(), field->text().size());

        // Backspace removes the character before the caret; with a selection, the selection.
        field->deleteBackward();
        QCOMPARE(field->text(), kSong.left(1) + QLatin1Char('X') + kSong.mid(3, kSong.size() - 4));
        field->selectAll();
        field->deleteBackward();
        QCOMPARE(field->text(), QString());

        // The editing value as the keyboard sets it, with a composing range.
        field->setEditingValue(kKnow, 2, 5, 0, 4);
        QCOMPARE(field->text(), kKnow);
        QCOMPARE(field->selectionBase(), 2);
        QCOMPARE(field->cursorPosition(), 5);
        QCOMPARE(field->composingStart(), 0);
        QCOMPARE(field->composingEnd(), 4);
        field->setEditingValue(kKnow, 99, -3, 5, 2); // clamped; an empty range means none
        QCOMPARE(field->selectionBase(), kKnow.size());
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(field->composingStart(), -1);
        QVERIFY(valueSpy.count() > 5);

        // The caret lies across the column, lower for a later position.
        field->setCursorPosition(1);
        const QRectF early = field->cursorRectangle();
        field->setCursorPosition(6);
        const QRectF late = field->cursorRectangle();
        QVERIFY(late.top() > early.top());
        QVERIFY(early.width() > early.height());
        QCOMPARE(field->positionAt(late.center().x(), late.top() + 0.5), 6);

        // A picture of the focused field with a selection and a composing range, to look at.
        field->forceActiveFocus();
        field->setEditingValue(kKnow + QLatin1Char(' ') + kSong, 2, 5, 9, 14);
        const QImage image = scene.grab();
        image.save(MongolTestScene::outputDir() + QStringLiteral("/mongol-textfield.png"));
        QVERIFY(MongolTestScene::inkPixels(
                    image, field->mapRectToScene(field->cursorRectangle()).toAlignedRect(), 250) > 0);
    }

    void textFieldKeysMouseAndClipboard() {
        MongolTestScene scene;
        QVERIFY(scene.load(R"(
            import QtQuick
            import Mongol
            Item {
                width: 120; height: 300
                MongolTextField { objectName: "field"; x: 10; y: 10; height: 260; font.pixelSize: 18 }
            })"));
        auto* field = scene.find<MongolTextField>(QStringLiteral("field"));
        QSignalSpy accepted(field, &MongolTextField::accepted);
        scene.grab();
        // A click focuses the field and places the caret.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(field->hasActiveFocus());
        for (char key : {'a', 'b', 'c'})
            QTest::keyClick(scene.window(), key);
        QCOMPARE(field->text(), QStringLiteral("abc"));
        QTest::keyClick(scene.window(), Qt::Key_Up);
        QCOMPARE(field->cursorPosition(), 2);
        QTest::keyClick(scene.window(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("b"));
        QTest::keyClick(scene.window(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b"));
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QCOMPARE(field->cursorPosition(), 2);
        QTest::keyClick(scene.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("abbc"));
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(scene.window(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abbc"));
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);

        // Clicking below the text puts the caret at its end; dragging selects.
        field->setText(kKnow);
        scene.grab();
        const QRectF end = field->mapRectToScene(field->cursorRectangle());
        QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                          QPoint(int(end.center().x()), int(end.bottom()) + 30));
        QCOMPARE(field->cursorPosition(), kKnow.size());
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, QPoint(int(end.center().x()), 23));
        QTest::mouseMove(scene.window(), QPoint(int(end.center().x()), int(end.bottom()) + 30));
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {},
                            QPoint(int(end.center().x()), int(end.bottom()) + 30));
        QCOMPARE(field->selectionStart(), 0);
        QCOMPARE(field->selectionEnd(), kKnow.size());
    }

    void listTileLayout() {
        MongolTestScene scene;
        QVERIFY2(scene.load(R"(
            import QtQuick
            import Mongol
            Row {
                MongolListTile {
                    objectName: "tile"
                    leading: Rectangle { width: 40; height: 40; color: "teal" }
                    title: MongolText { text: "\uE30E\uE26C\uE2EC\uE291\uE28D"; font.pixelSize: 18 }
                    subtitle: MongolText { text: "\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5"; font.pixelSize: 14 }
                    trailing: Rectangle { width: 20; height: 20; color: "gray" }
                }
                MongolListTile {
                    objectName: "bounded"
                    height: 150
                    title: MongolText { text: "\uE30E\uE26C\uE2EC\uE291\uE28D \uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5 \uE30E\uE26C\uE2EC\uE291\uE28D"; font.pixelSize: 18 }
                }
            })"),
                 qPrintable(scene.errors()));
        scene.grab();
        auto* tile = scene.find<MongolListTile>(QStringLiteral("tile"));
        QVERIFY(tile);
        QQuickItem* leading = tile->leading();
        QQuickItem* title = tile->title();
        QQuickItem* subtitle = tile->subtitle();
        QQuickItem* trailing = tile->trailing();
        QCOMPARE(leading->parentItem(), tile);
        // Leading on top, the texts below it side by side (title left), trailing at the bottom.
        QCOMPARE(leading->y(), tile->verticalPadding());
        QVERIFY(title->y() >= leading->y() + leading->height());
        QCOMPARE(subtitle->y(), title->y());
        QVERIFY(subtitle->x() >= title->x() + title->width());
        QVERIFY(trailing->y() >= std::max(title->y() + title->height(), subtitle->y() + subtitle->height()));
        QCOMPARE(tile->implicitWidth(),
                 2 * tile->padding() +
                     std::max(leading->width(), subtitle->x() + subtitle->width() - title->x()));
        QCOMPARE(tile->implicitHeight(), trailing->y() + trailing->height() + tile->verticalPadding());
        QCOMPARE(tile->width(), tile->implicitWidth());

        // A tile with a height of its own breaks its text in the room it has.
        auto* bounded = scene.find<MongolListTile>(QStringLiteral("bounded"));
        auto* text = qobject_cast<MongolText*>(bounded->title());
        QVERIFY(text->lineCount() >= 2);
        QVERIFY(text->y() + text->implicitHeight() <= 150);
        QCOMPARE(bounded->x(), tile->width());

        QSignalSpy clicked(tile, &MongolListTile::clicked);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, tile->mapToScene(QPointF(5, 5)).toPoint());
        QCOMPARE(clicked.count(), 1);
    }

    void buttonsAndMenu() {
        MongolTestScene scene;
        QVERIFY2(scene.load(R"(
            import QtQuick
            import Mongol
            Item {
                id: root
                width: 400; height: 300
                property int chosen: -1
                Row {
                    spacing: 10
                    MongolButton { objectName: "raised"; text: "\uE308\uE276\uE281\uE2F5\uE2A3" }
                    MongolButton { objectName: "outlined"; text: "\uE2A2\uE2EB\uE277\uE27B"; variant: MongolButton.Outlined }
                    MongolButton { objectName: "flat"; text: "\uE2A2\uE2EB\uE277\uE27B"; variant: MongolButton.Text; iconText: MongolIcons.search }
                }
                MongolPopupMenu {
                    objectName: "menu"
                    y: 150
                    MongolMenuItem { objectName: "first"; text: "\uE2FE\uE289\uE2B9\uE291\uE302\uE2DC\uE28D"; onTriggered: root.chosen = 0 }
                    MongolMenuItem { objectName: "second"; text: "\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D"; onTriggered: root.chosen = 1 }
                }
                MongolTooltip { objectName: "tip"; text: "\uE2B1\uE276\uE2BB \uE28C\uE2FA\uE26C\uE2B5" }
            })"),
                 qPrintable(scene.errors()));
        auto* raised = scene.find<QQuickItem>(QStringLiteral("raised"));
        QVERIFY(raised);
        // Buttons are taller than wide: the label stands upright in them.
        QVERIFY(raised->height() > raised->width());
        QVERIFY(raised->width() >= 30);
        auto* flat = scene.find<QQuickItem>(QStringLiteral("flat"));
        QVERIFY(flat->height() > raised->height()); // the icon sits above the label

        QSignalSpy clicked(raised, SIGNAL(clicked()));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                          raised->mapToScene(raised->boundingRect().center()).toPoint());
        QCOMPARE(clicked.count(), 1);

        QObject* menu = scene.root()->findChild<QObject*>(QStringLiteral("menu"));
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        const QImage image = scene.grab();
        image.save(MongolTestScene::outputDir() + QStringLiteral("/mongol-items.png"));
        auto* first = scene.root()->findChild<QQuickItem*>(QStringLiteral("first"));
        auto* second = scene.root()->findChild<QQuickItem*>(QStringLiteral("second"));
        QVERIFY(first && second);
        // Entries stand side by side, left to right, each taller than wide.
        const QPointF a = first->mapToScene(QPointF(0, 0));
        const QPointF b = second->mapToScene(QPointF(0, 0));
        QCOMPARE(a.y(), b.y());
        QVERIFY(b.x() >= a.x() + first->width());
        QVERIFY(first->height() > first->width());
        QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                          second->mapToScene(second->boundingRect().center()).toPoint());
        QCOMPARE(scene.root()->property("chosen").toInt(), 1);
        QTRY_VERIFY(!menu->property("visible").toBool());

        QObject* tip = scene.root()->findChild<QObject*>(QStringLiteral("tip"));
        QVERIFY(tip);
        tip->setProperty("visible", true);
        QTRY_VERIFY(tip->property("opened").toBool());
        QVERIFY(tip->property("implicitHeight").toReal() > tip->property("implicitWidth").toReal());
    }
};

QTEST_MAIN(TestMongolItems)
#include "tst_mongol_items.moc"
