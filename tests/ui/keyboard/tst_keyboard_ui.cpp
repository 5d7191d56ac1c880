// The embedded keyboard as a user meets it: two vertical fields and the keyboard in one window,
// typed on with the on-screen keys and with key events sent to the window.
#include "MongolTestScene.h"
#include "RegistryTestMain.h"

#include "ime/core/CandidatePanelGeometry.h"
#include "ime/core/MenkLayoutConverter.h"
#include "ime/keyboard/CommonMongolLayoutState.h"
#include "ime/keyboard/EmbedKeyboardState.h"
#include "ime/keyboard/KeyGrid.h"
#include "mongol/MongolIcons.h"
#include "mongol/MongolTextField.h"

#include <QQuickStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MongolPlugin)
Q_IMPORT_QML_PLUGIN(TaveloImePlugin)

namespace {

const QByteArray sceneQml = R"(
import QtQuick
import Mongol
import Tavelo.Ime

Item {
    width: 880
    height: 670
    MongolTextField {
        objectName: "first"
        x: 20; y: 20; width: 60; height: 250
        inputAction: TextInputAction.Search
    }
    MongolTextField {
        objectName: "second"
        x: 120; y: 20; width: 60; height: 250
        inputAction: TextInputAction.Newline
    }
    EmbedKeyboard {
        objectName: "keyboard"
        anchors.bottom: parent.bottom
        width: parent.width
        layouts: [MenkLayout {}, EnglishLayout {}]
    }
}
)";

// The engine's own answer for a word typed letter by letter.
QStringList engineCandidates(const QString& letters) {
    ime::MenkLayoutConverter converter;
    for (QChar c : letters)
        converter.appendLayoutText(QString(c));
    return converter.suggestions();
}

// "{word:i}" is the engine's candidate i for word.
QString expand(QString text) {
    static const QRegularExpression token(QStringLiteral("\\{(\\w+):(\\d+)\\}"));
    QRegularExpressionMatch match;
    while ((match = token.match(text)).hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(),
                     engineCandidates(match.captured(1)).value(match.captured(2).toInt()));
    return text;
}

// "{word:hardP}" is page P of the hard panel's labels for word, "{word:soft}" every candidate.
QStringList expandCells(const QString& spec) {
    static const QRegularExpression token(QStringLiteral("^\\{(\\w+):(hard(\\d)|soft)\\}$"));
    const QRegularExpressionMatch match = token.match(spec);
    if (!match.hasMatch())
        return spec.isEmpty() ? QStringList() : spec.split(QLatin1Char('|'));
    const QStringList all = engineCandidates(match.captured(1));
    if (match.captured(2) == QLatin1String("soft"))
        return all;
    const auto range = ime::candidate_panel::hardPageRange(int(all.size()), match.captured(3).toInt());
    QStringList labels;
    for (int i = range.first; i < range.first + range.count; ++i)
        labels << ime::candidate_panel::cellLabel(i, all.at(i));
    return labels;
}

} // namespace

class TestKeyboardUi : public QObject {
    Q_OBJECT

    std::unique_ptr<MongolTestScene> _scene;
    ime::EmbedKeyboardState* _keyboard = nullptr;
    MongolTextField* _first = nullptr;
    MongolTextField* _second = nullptr;
    qint64 _now = 1'000'000;

    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ime::MongolCandidate* candidate() const {
        auto* mongol = qobject_cast<ime::CommonMongolLayoutState*>(_keyboard->control());
        return mongol ? mongol->candidate() : nullptr;
    }

    QQuickItem* visibleItem(const QString& name) const {
        const QList<QQuickItem*> items = _scene->findItems<QQuickItem>(name);
        for (QQuickItem* item : items) {
            if (item->isVisible())
                return item;
        }
        // Overlay items are not under the scene's root.
        QList<QQuickItem*> queue{_scene->window()->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* item = queue.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            queue.append(item->childItems());
        }
        return nullptr;
    }

    bool tap(const QString& name) {
        settle();
        QQuickItem* item = visibleItem(name);
        if (!item)
            return false;
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(_scene->window(), Qt::LeftButton, {}, at);
        settle();
        return true;
    }

    void hardKey(const QString& key) {
        QWindow* window = _scene->window();
        if (key == QLatin1String("Enter"))
            QTest::keyClick(window, Qt::Key_Return);
        else if (key == QLatin1String("Backspace"))
            QTest::keyClick(window, Qt::Key_Backspace);
        else if (key == QLatin1String("Escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (key == QLatin1String("Shift")) {
            QTest::keyPress(window, Qt::Key_Shift);
            QTest::keyRelease(window, Qt::Key_Shift);
            _now += 100;
        } else if (key == QLatin1String("Space"))
            QTest::keyClick(window, Qt::Key_Space, {}, 10);
        else
            for (QChar c : key)
                QTest::keyClick(window, c.toLatin1());
        settle();
    }

    // One step of a scenario: "icon", "name", "soft:KEY", "hard:KEY", "focus:FIELD", "cell:N".
    bool run(const QString& step) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step == QLatin1String("icon"))
            return tap(QStringLiteral("switcherKeyboardIcon"));
        if (step == QLatin1String("name"))
            return tap(QStringLiteral("switcherName"));
        if (step.startsWith(QLatin1String("soft:"))) {
            for (const QString& key : arg.split(QLatin1Char(','))) {
                if (!tap(QStringLiteral("key_") + key))
                    return false;
            }
            return true;
        }
        if (step.startsWith(QLatin1String("hard:"))) {
            for (const QString& key : arg.split(QLatin1Char(',')))
                hardKey(key);
            return true;
        }
        if (step.startsWith(QLatin1String("focus:"))) {
            (arg == QLatin1String("second") ? _second : _first)->forceActiveFocus(Qt::MouseFocusReason);
            settle();
            return true;
        }
        if (step.startsWith(QLatin1String("cell:"))) {
            const QList<QQuickItem*> cells = [&] {
                QList<QQuickItem*> found;
                QList<QQuickItem*> queue{_scene->window()->contentItem()};
                while (!queue.isEmpty()) {
                    QQuickItem* item = queue.takeFirst();
                    if (item->objectName() == QLatin1String("candidateCell") && item->isVisible())
                        found << item;
                    queue.append(item->childItems());
                }
                std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
                    return a->mapToScene({}).x() < b->mapToScene({}).x();
                });
                return found;
            }();
            const int index = arg.toInt();
            if (index >= cells.size())
                return false;
            QQuickItem* cell = cells.at(index);
            QTest::mouseClick(_scene->window(), Qt::LeftButton, {},
                              cell->mapToScene(QPointF(cell->width() / 2, 20)).toPoint());
            settle();
            return true;
        }
        return false;
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QVERIFY(MongolTestScene::init());
    }

    void init() {
        _scene = std::make_unique<MongolTestScene>();
        QVERIFY2(_scene->load(sceneQml), qPrintable(_scene->errors()));
        _keyboard = _scene->find<ime::EmbedKeyboardState>(QStringLiteral("keyboard"));
        _first = _scene->find<MongolTextField>(QStringLiteral("first"));
        _second = _scene->find<MongolTextField>(QStringLiteral("second"));
        QVERIFY(_keyboard && _first && _second);
        _keyboard->setClock([this] { return _now; });
        _scene->window()->requestActivate();
        settle();
    }

    void cleanup() { _scene.reset(); }

    void scenarios_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<int>("submits");
        QTest::addColumn<QString>("layout");

        // On-screen keys.
        QTest::newRow("soft keys compose, panel in engine order") << "icon;soft:b,a,y,a,r"
                                                                  << ""
                                                                  << ""
                                                                  << "bayar"
                                                                  << "{bayar:soft}" << 0 << "Menk";
        QTest::newRow("soft space picks the first") << "icon;soft:b,a,y,a,r,Menk"
                                                    << "{bayar:0} "
                                                    << ""
                                                    << ""
                                                    << "" << 0 << "Menk";
        QTest::newRow("soft digit picks") << "icon;soft:b,a,y,a,r;soft:123;soft:1"
                                          << "{bayar:0} "
                                          << ""
                                          << ""
                                          << "" << 0 << "Menk";
        QTest::newRow("soft panel tap inserts that candidate") << "icon;soft:t,a,t,a;cell:1"
                                                               << "{tata:1} "
                                                               << ""
                                                               << ""
                                                               << "" << 0 << "Menk";
        QTest::newRow("soft Enter with letters pending inserts them") << "icon;soft:b,a,y,a,r,enter"
                                                                      << "bayar"
                                                                      << ""
                                                                      << ""
                                                                      << "" << 0 << "Menk";
        QTest::newRow("soft backspace through the word, then the field")
            << "hard:x,Space;icon;soft:b,a,backspace,backspace,backspace"
            << "{x:0}"
            << ""
            << ""
            << "" << 0 << "Menk";
        // The physical keyboard.
        QTest::newRow("hard keys compose, numbered panel") << "hard:bayar"
                                                           << ""
                                                           << ""
                                                           << "bayar"
                                                           << "{bayar:hard0}" << 0 << "Menk";
        QTest::newRow("hard space picks the first") << "hard:bayar,Space"
                                                    << "{bayar:0} "
                                                    << ""
                                                    << ""
                                                    << "" << 0 << "Menk";
        QTest::newRow("hard digit picks") << "hard:tata,2"
                                          << "{tata:1} "
                                          << ""
                                          << ""
                                          << "" << 0 << "Menk";
        QTest::newRow("= turns the page") << "hard:tatatatata,="
                                          << ""
                                          << ""
                                          << "tatatatata"
                                          << "{tatatatata:hard1}" << 0 << "Menk";
        QTest::newRow("digit on page 2 picks from it") << "hard:tatatatata,=,3"
                                                       << "{tatatatata:12} "
                                                       << ""
                                                       << ""
                                                       << "" << 0 << "Menk";
        QTest::newRow("- turns back past the first page") << "hard:tatatatata,-"
                                                          << ""
                                                          << ""
                                                          << "tatatatata"
                                                          << "{tatatatata:hard1}" << 0 << "Menk";
        QTest::newRow("Enter inserts the pending Latin letters") << "hard:bayar,Enter"
                                                                 << "bayar"
                                                                 << ""
                                                                 << ""
                                                                 << "" << 0 << "Menk";
        QTest::newRow("Enter without a word submits") << "hard:bayar,Space,Enter"
                                                      << "{bayar:0} "
                                                      << ""
                                                      << ""
                                                      << "" << 1 << "Menk";
        QTest::newRow("Escape drops the word") << "hard:bayar,Escape"
                                               << ""
                                               << ""
                                               << ""
                                               << "" << 0 << "Menk";
        QTest::newRow("Backspace through a composing word") << "hard:x,Space,bay,Backspace"
                                                            << "{x:0} "
                                                            << ""
                                                            << "ba"
                                                            << "{ba:hard0}" << 0 << "Menk";
        QTest::newRow("Backspace past the word deletes in the field")
            << "hard:x,Space,ba,Backspace,Backspace,Backspace"
            << "{x:0}"
            << ""
            << ""
            << "" << 0 << "Menk";
        QTest::newRow("punctuation becomes Menk")
            << "hard:.;hard:q,Space" << QString::fromUtf16(u"\uE237 ") + "{q:0} "
            << ""
            << ""
            << "" << 0 << "Menk";
        QTest::newRow("1 with no candidates types itself") << "hard:1"
                                                           << "1 "
                                                           << ""
                                                           << ""
                                                           << "" << 0 << "Menk";
        // Layouts.
        QTest::newRow("double Shift switches to English and types Latin") << "hard:Shift,Shift,abc"
                                                                          << "abc"
                                                                          << ""
                                                                          << ""
                                                                          << "" << 0 << "English";
        QTest::newRow("switcher name switches") << "name;hard:q"
                                                << "q"
                                                << ""
                                                << ""
                                                << "" << 0 << "English";
        QTest::newRow("globe key switches, keys stay") << "icon;soft:language;soft:q,w"
                                                       << "qw"
                                                       << ""
                                                       << ""
                                                       << "" << 0 << "English";
        QTest::newRow("switching twice comes back") << "name;name;hard:a,Space"
                                                    << "{a:0} "
                                                    << ""
                                                    << ""
                                                    << "" << 0 << "Menk";
        QTest::newRow("English soft keys type as they are") << "name;icon;soft:q,w,English"
                                                            << "qw "
                                                            << ""
                                                            << ""
                                                            << "" << 0 << "English";
        QTest::newRow("English Enter submits") << "name;hard:ab,Enter"
                                               << "ab"
                                               << ""
                                               << ""
                                               << "" << 1 << "English";
        // Two fields.
        QTest::newRow("focus moves to the second field") << "hard:bayar,Space;focus:second;hard:a,Space"
                                                         << "{bayar:0} "
                                                         << "{a:0} "
                                                         << ""
                                                         << "" << 0 << "Menk";
        QTest::newRow("focus change drops a half-typed word") << "hard:bay;focus:second;hard:Space"
                                                              << ""
                                                              << " "
                                                              << ""
                                                              << "" << 0 << "Menk";
    }

    void scenarios() {
        QFETCH(QString, script);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, pending);
        QFETCH(QString, cells);
        QFETCH(int, submits);
        QFETCH(QString, layout);

        QSignalSpy firstSubmits(_first, &MongolTextField::accepted);
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QVERIFY(_keyboard->isShown());
        for (const QString& step : script.split(QLatin1Char(';')))
            QVERIFY2(run(step), qPrintable(step));

        QCOMPARE(_first->text(), expand(first));
        QCOMPARE(_second->text(), expand(second));
        QCOMPARE(firstSubmits.count(), submits);
        QCOMPARE(_keyboard->control()->layoutName(), layout);
        if (ime::MongolCandidate* bar = candidate()) {
            QCOMPARE(bar->pendingText(), pending);
            QCOMPARE(bar->isShown(), !cells.isEmpty());
            if (bar->isShown()) {
                QCOMPARE(bar->cells(), expandCells(cells));
                // The panel on screen shows them.
                QQuickItem* panel = visibleItem(QStringLiteral("candidatePanel"));
                QVERIFY(panel);
                QCOMPARE(panel->position(), bar->panelRect().topLeft());
            }
        }
    }

    // The switcher, the keys and the keyboard's height through show, the icon, a physical key
    // and hide.
    void switcherAndKeys() {
        QCOMPARE(_keyboard->height(), 0.0);
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QVERIFY(_keyboard->switcherShown());
        QVERIFY(!_keyboard->softLayoutShown());
        // Beside the field's right edge, never above y = 10.
        const QRectF field = _first->mapRectToScene(_first->boundingRect());
        QCOMPARE(_keyboard->switcherRect().left(), field.right() + 10);
        QVERIFY(_keyboard->switcherRect().top() >= 10);

        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        QVERIFY(_keyboard->softLayoutShown());
        QVERIFY(_keyboard->preferSoft());
        QVERIFY(!_keyboard->switcherShown());
        const ime::KeyboardGeometry g = ime::KeyboardGeometry::of(QSizeF(880, 670));
        QCOMPARE(_keyboard->height(), g.height());
        QCOMPARE(_keyboard->y(), 670 - g.height());

        // Focus elsewhere and back: the keys come back with it.
        _first->setFocus(false);
        settle();
        QVERIFY(!_keyboard->isShown());
        QCOMPARE(_keyboard->height(), 0.0);
        _second->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QVERIFY(_keyboard->softLayoutShown());
        QCOMPARE(_keyboard->height(), g.height());

        // A physical key hides them and brings the switcher back.
        hardKey(QStringLiteral("q"));
        QVERIFY(!_keyboard->softLayoutShown());
        QVERIFY(!_keyboard->preferSoft());
        QVERIFY(_keyboard->switcherShown());
        QCOMPARE(_keyboard->height(), 0.0);

        // Switching with the keys visible keeps them visible.
        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        _keyboard->switchLayout();
        settle();
        QCOMPARE(_keyboard->control()->layoutName(), QStringLiteral("English"));
        QVERIFY(_keyboard->control()->softLayoutVisible());
    }

    // A page left for another hides its keyboard's floating parts and lets go of the keys;
    // coming back serves the still-focused field again.
    void hiddenWithItsPage() {
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        hardKey(QStringLiteral("bay"));
        QVERIFY(visibleItem(QStringLiteral("candidatePanel")));
        _keyboard->setVisible(false);
        settle();
        QVERIFY(!_keyboard->isShown());
        QVERIFY(!visibleItem(QStringLiteral("candidatePanel")));
        QVERIFY(!visibleItem(QStringLiteral("layoutSwitcher")));
        hardKey(QStringLiteral("q"));
        QCOMPARE(candidate()->pendingText(), QString());
        _keyboard->setVisible(true);
        settle();
        QVERIFY(_keyboard->isShown());
        QVERIFY(run(QStringLiteral("hard:a,Space")));
        QCOMPARE(_first->text(), QStringLiteral("q") + expand(QStringLiteral("{a:0} ")));
    }

    void geometry_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("portrait 400x800") << QSizeF(400, 800) << 400.0 << 35.0 << 45.0;
        QTest::newRow("landscape 1000x700") << QSizeF(1000, 700) << 600.0 << 55.0 << 32.0 * 55 / 53;
        QTest::newRow("wide portrait capped") << QSizeF(500, 900) << 450.0 << 40.0 << 9.0 * 40 / 7;
    }

    void geometry() {
        QFETCH(QSizeF, window);
        QFETCH(double, width);
        QFETCH(double, a);
        QFETCH(double, b);
        const ime::KeyboardGeometry g = ime::KeyboardGeometry::of(window);
        QCOMPARE(g.width, width);
        QCOMPARE(g.a, a);
        QCOMPARE(g.b, b);
        // Every key of every page stays inside the grid, rows spread across it.
        for (bool menk : {true, false}) {
            for (auto page : {ime::EnglishLayoutType::letter, ime::EnglishLayoutType::punctuation1,
                              ime::EnglishLayoutType::punctuation2}) {
                ime::KeyGridInput input;
                input.menk = menk;
                input.page = page;
                input.letters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
                input.geometry = g;
                for (const ime::KeyDef& key : ime::buildKeyGrid(input)) {
                    QVERIFY(key.x >= 0 && key.x + key.width <= width + 1e-9);
                    QVERIFY(key.y + key.height <= g.height() - 5 + 1e-9);
                }
            }
        }
    }

    void enterKeyLook_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("highlighted");
        using A = mongol::InputAction;
        QTest::newRow("done") << int(A::Done) << MongolIcons::done() << true;
        QTest::newRow("search") << int(A::Search) << MongolIcons::search() << true;
        QTest::newRow("newline") << int(A::Newline) << MongolIcons::keyboardReturn() << false;
        QTest::newRow("next") << int(A::Next) << MongolIcons::skipNext() << false;
        QTest::newRow("continue") << int(A::Continue) << MongolIcons::arrowCircle() << false;
        QTest::newRow("none") << int(A::None) << MongolIcons::keyboardReturn() << false;
    }

    void enterKeyLook() {
        QFETCH(int, action);
        QFETCH(QString, icon);
        QFETCH(bool, highlighted);
        const ime::EnterKeyLook look = ime::EnterKeyLook::forAction(mongol::InputAction(action));
        QCOMPARE(look.icon, icon);
        QCOMPARE(look.highlighted, highlighted);
        // The field's action reaches the key drawn.
        _first->setInputAction(mongol::InputAction(action));
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        QQuickItem* enter = visibleItem(QStringLiteral("key_enter"));
        QVERIFY(enter);
        QCOMPARE(enter->property("color").value<QColor>() == QColor(QStringLiteral("#2196F3")), highlighted);
    }

    void physicalPunctuation_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma") << int(Qt::Key_Comma) << int(Qt::NoModifier) << QString::fromUtf16(u"\uE236 ");
        QTest::newRow("Shift+2 has no entry")
            << int(Qt::Key_At) << int(Qt::ShiftModifier) << QStringLiteral("@ ");
        QTest::newRow("Shift+quote") << int(Qt::Key_QuoteDbl) << int(Qt::ShiftModifier)
                                     << QString::fromUtf16(u"\uE259  \uE25A ");
        QTest::newRow("question mark")
            << int(Qt::Key_Question) << int(Qt::ShiftModifier) << QString::fromUtf16(u"\uE251 ");
    }

    void physicalPunctuation() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        // With a modifier, QTest presses and releases Shift around the key itself.
        QTest::keyClick(_scene->window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        settle();
        QCOMPARE(_first->text(), typed);
    }

    void doubleShiftTiming_data() {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("switches");
        QTest::newRow("499 ms") << 499 << true;
        QTest::newRow("500 ms") << 500 << false;
    }

    void doubleShiftTiming() {
        QFETCH(int, gap);
        QFETCH(bool, switches);
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QWindow* window = _scene->window();
        QTest::keyClick(window, Qt::Key_Shift);
        _now += gap;
        QTest::keyClick(window, Qt::Key_Shift);
        settle();
        QCOMPARE(_keyboard->layoutIndex(), switches ? 1 : 0);
    }

    void shiftWithAnotherKeyNeverCounts() {
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QWindow* window = _scene->window();
        QTest::keyPress(window, Qt::Key_Control);
        QTest::keyClick(window, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control);
        settle();
        QCOMPARE(_keyboard->layoutIndex(), 0);
    }

    void ctrlShortcutsAreLeftToTheField() {
        _first->setText(QStringLiteral("abc"));
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QTest::keyPress(_scene->window(), Qt::Key_Control);
        QTest::keyClick(_scene->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyRelease(_scene->window(), Qt::Key_Control);
        settle();
        QCOMPARE(_first->selectedText(), QStringLiteral("abc"));
        QVERIFY(!candidate()->isShown());
    }

    void caps() {
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        QVERIFY(tap(QStringLiteral("switcherName")));
        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        // Caps on: "A" is typed and the keys return to lower case.
        auto* control = _keyboard->control();
        const auto keyIndex = [&](ime::KeyAction action) {
            for (int i = 0; i < control->keys().size(); ++i) {
                if (control->keys().at(i).kind == ime::KeyKind::icon &&
                    control->keys().at(i).action == action)
                    return i;
            }
            return -1;
        };
        control->pressKey(keyIndex(ime::KeyAction::caps));
        settle();
        QVERIFY(control->upperCase());
        QVERIFY(tap(QStringLiteral("key_A")));
        QVERIFY(!control->upperCase());
        QVERIFY(tap(QStringLiteral("key_b")));
        QCOMPARE(_first->text(), QStringLiteral("Ab"));
        // The pages and their keys.
        QVERIFY(tap(QStringLiteral("key_123")));
        QCOMPARE(control->layoutType(), ime::EnglishLayoutType::punctuation1);
        QVERIFY(tap(QStringLiteral("key_#+=")));
        QCOMPARE(control->layoutType(), ime::EnglishLayoutType::punctuation2);
        QVERIFY(tap(QStringLiteral("key_=")));
        QCOMPARE(_first->text(), QStringLiteral("Ab="));
        QVERIFY(tap(QStringLiteral("key_ABC")));
        QCOMPARE(control->layoutType(), ime::EnglishLayoutType::letter);
        control->pressKey(keyIndex(ime::KeyAction::backspace));
        QCOMPARE(_first->text(), QStringLiteral("Ab"));
    }

    void screenshots() {
        _first->forceActiveFocus(Qt::MouseFocusReason);
        settle();
        const QString dir = MongolTestScene::outputDir();
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-switcher.png")));
        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        QVERIFY(run(QStringLiteral("soft:b,a,y,a,r")));
        QVERIFY(
            _scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-menk-letters-soft-panel.png")));
        QVERIFY(run(QStringLiteral("soft:Menk")));
        QVERIFY(run(QStringLiteral("soft:123")));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-menk-punctuation1.png")));
        QVERIFY(run(QStringLiteral("soft:#+=")));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-menk-punctuation2.png")));
        hardKey(QStringLiteral("tatatatata"));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-hard-panel.png")));
        hardKey(QStringLiteral("Escape"));
        QVERIFY(tap(QStringLiteral("switcherName")));
        QVERIFY(tap(QStringLiteral("switcherKeyboardIcon")));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-english-letters.png")));
        QVERIFY(run(QStringLiteral("soft:123")));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-english-punctuation1.png")));
        QVERIFY(run(QStringLiteral("soft:#+=")));
        QVERIFY(_scene->grab().save(dir + QStringLiteral("/screenshot-keyboard-english-punctuation2.png")));
    }
};

TAVELO_TEST_MAIN(TestKeyboardUi)
#include "tst_keyboard_ui.moc"
