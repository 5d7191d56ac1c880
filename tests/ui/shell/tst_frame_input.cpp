// What the frame does with the user's clicks and keys, as the user gives them: presses on the
// window's edges and corners, the help icon under the close button, walks through the rail's
// tabs and back, and Escape and the back inputs on dialogs, menus and pages.
#include "AppScene.h"
#include "RegistryTestMain.h"
#include "ScriptedTokenVault.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "base/HostConfig.h"
#include "base/Strings.h"
#include "api/VersionProvider.h"
#include "base/UiDoors.h"
#include "kit/ServiceRegistry.h"
#include "root/SignInDialog.h"
#include "screens/UpdateCheck.h"
#include "shell/PrivacyConsent.h"

#include <QQuickItem>
#include <QTest>

#include <optional>

namespace {

// A route's controller, which says when it goes.
class PageController final : public kit::Closable {
public:
    PageController(QString name, QStringList& live)
        : _name(std::move(name))
        , _live(live) {
        _live << _name;
    }
    void onClose() override { _live.removeAll(_name); }

private:
    QString _name;
    QStringList& _live;
};

// The rail's tabs and a one-item page, each a page with a link and a menu, each with a
// controller of its own.
std::vector<kit::RoutePage> linkRoutes(QStringList& live) {
    std::vector<kit::RoutePage> pages;
    for (const char* path : {"/tab/home", "/tab/search", "/tab/me", "/singer"}) {
        kit::RoutePage page;
        page.path = QString::fromLatin1(path);
        page.component = QUrl(QStringLiteral("qrc:/shelltest/LinkPage.qml"));
        page.binding = [&live, path = page.path](const kit::RouteParameters& parameters) {
            const QString name = kit::Navigator::routeName(path, parameters);
            kit::ServiceRegistry::current().put(std::make_unique<PageController>(name, live), name);
        };
        pages.push_back(page);
    }
    return pages;
}

// The update check's dialog, opened as the check opens it.
class OpenedUpdate final : public UpdateCheck {
public:
    OpenedUpdate()
        : UpdateCheck(kit::ServiceRegistry::current().get<VersionProvider>(), *testsupport::navigator()) {}
    using UpdateCheck::openUpdate;
};

// The window's resize handle under the mouse button, by the edges it resizes (0: none).
int pressedEdges(AppScene& scene) {
    int edges = 0;
    int pressed = 0;
    QQuickItem* frame = scene.find(QStringLiteral("resizeFrame"));
    QList<QQuickItem*> todo{frame};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo << item->childItems();
        if (item->property("edges").isValid() && item->property("pressed").toBool()) {
            edges = item->property("edges").toInt();
            ++pressed;
        }
    }
    return pressed == 1 ? edges : pressed == 0 ? 0 : -1;
}

} // namespace

class TestFrameInput : public QObject {
    Q_OBJECT

public:
    // A keychain that keeps every sign-in: nothing is said about it over the pages.
    static void registerRun(kit::ServiceRegistry& registry) {
        testsupport::putSession(registry, std::make_unique<ScriptedTokenVault>());
    }

private:
    QStringList _live; // the controllers alive, by route name

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QCoro::waitFor(SharedUtil::open());
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
    }

    void init() {
        UserUtil::logoutMute();
        _live.clear();
    }

    // Every pixel of the 6 px strip along the edges resizes, the corners in an L two strips
    // long; just inside it the title strip and its buttons take the press.
    void edgesResizeOverTheirWholeDepth_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("edges");
        QTest::addColumn<bool>("dialogUp");
        const int w = 880, h = 670;
        const int top = Qt::TopEdge, left = Qt::LeftEdge, right = Qt::RightEdge, bottom = Qt::BottomEdge;
        for (int depth = 0; depth < 6; ++depth) {
            QTest::addRow("top edge, %d px in", depth) << QPoint(400, depth) << top << false;
            QTest::addRow("left edge, %d px in", depth) << QPoint(depth, 300) << left << false;
            QTest::addRow("right edge, %d px in", depth) << QPoint(w - 1 - depth, 300) << right << false;
            QTest::addRow("bottom edge, %d px in", depth) << QPoint(400, h - 1 - depth) << bottom << false;
        }
        // (QTest takes the point 0,0 for the window's centre.)
        QTest::newRow("top-left corner") << QPoint(0, 1) << (top | left) << false;
        QTest::newRow("top-left corner, along the top") << QPoint(11, 5) << (top | left) << false;
        QTest::newRow("top-left corner, along the side") << QPoint(5, 11) << (top | left) << false;
        QTest::newRow("top-right corner over the close button") << QPoint(w - 1, 0) << (top | right) << false;
        QTest::newRow("top-right corner, along the top") << QPoint(w - 12, 5) << (top | right) << false;
        QTest::newRow("top-right corner, along the side") << QPoint(w - 6, 11) << (top | right) << false;
        QTest::newRow("bottom-left corner") << QPoint(3, h - 3) << (bottom | left) << false;
        QTest::newRow("bottom-right corner, along the side")
            << QPoint(w - 2, h - 12) << (bottom | right) << false;
        QTest::newRow("bottom-right corner, along the bottom")
            << QPoint(w - 12, h - 2) << (bottom | right) << false;
        QTest::newRow("the title strip 6 px in") << QPoint(400, 6) << 0 << false;
        QTest::newRow("inside the corner's L") << QPoint(8, 8) << 0 << false;
        QTest::newRow("the page 6 px in from the side") << QPoint(6, 300) << 0 << false;
        QTest::newRow("top edge over a dialog's barrier") << QPoint(400, 2) << top << true;
        QTest::newRow("left edge over a dialog's barrier") << QPoint(4, 300) << left << true;
    }
    void edgesResizeOverTheirWholeDepth() {
        QFETCH(QPoint, at);
        QFETCH(int, edges);
        QFETCH(bool, dialogUp);
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        std::optional<QCoro::Task<QVariant>> dialog;
        if (dialogUp) {
            dialog = GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("system_error")));
            QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        }
        QTest::mousePress(&scene.view(), Qt::LeftButton, {}, at);
        QCOMPARE(pressedEdges(scene), edges);
        // Let go far inside, where nothing answers a release.
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, {}, at);
        QVERIFY(scene.view().isVisible());
        QCOMPARE(testsupport::navigator()->dialogCount(), dialogUp ? 1 : 0);
    }

    // The help icon lies wholly below the close button: a click on its topmost pixels opens the
    // help, and the close button still closes right above it.
    void helpIconStaysClearOfTheCloseButton() {
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        QQuickItem* help = scene.find(QStringLiteral("helpButton"));
        QQuickItem* close = scene.find(QStringLiteral("closeButton"));
        QVERIFY(help && close);
        const QRectF helpRect = scene.sceneRect(help);
        const QRectF closeRect = scene.sceneRect(close);
        QVERIFY2(helpRect.top() >= closeRect.bottom(), "the help icon's area reaches under the close button");
        // Its glyph lies inside its own area.
        for (QQuickItem* child : help->childItems())
            QVERIFY(helpRect.contains(scene.sceneRect(child)));
        QVERIFY(helpRect.intersects(QRectF(closeRect.left(), 0, closeRect.width(), 1000)));

        for (int row = 0; row < 4; ++row) {
            scene.click(QPointF(helpRect.center().x(), helpRect.top() + row));
            QVERIFY(scene.view().isVisible());
        }
        QCOMPARE(scene.opened().size(), 4);
        QCOMPARE(scene.opened().first(), HostConfig::webUrl(QStringLiteral("/help")));
        scene.click(QPointF(helpRect.center().x(), closeRect.bottom() - 1));
        QTRY_VERIFY(!scene.view().isVisible());
    }

    // A link on a desktop without a browser says that it failed instead of doing nothing.
    void aLinkWithoutABrowserSaysSo() {
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        scene.withoutBrowser();
        scene.click(scene.find(QStringLiteral("helpButton")));
        QCOMPARE(scene.opened(), QList<QUrl>{HostConfig::webUrl(QStringLiteral("/help"))});
        QTRY_COMPARE(scene.findAll(QStringLiteral("toast")).size(), 1);
        const QQuickItem* toast = scene.findAll(QStringLiteral("toast")).first();
        QCOMPARE(toast->childItems().value(0)->property("text").toString(),
                 Strings::tr(QStringLiteral("failed")));
        QTest::qWait(300); // faded in
        scene.save(QStringLiteral("link-without-browser"));
    }

    // Tabs return to their page when it is open (the pages above close, their controllers go),
    // home stays the bottom page without a back arrow, and back walks the pages in the order they
    // were opened. Steps: "tab N" clicks the rail, "link" the page's link, "arrow" the app bar's
    // back arrow, "alt-left" and "mouse-back" the back inputs.
    void tabsAndBack_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stacks"); // after each step
        QTest::newRow("a tab that is open is returned to")
            << QStringList{"tab 1", "link", "tab 2", "tab 1", "tab 0"}
            << QStringList{"/tab/home /tab/search", "/tab/home /tab/search /singer?id=2",
                           "/tab/home /tab/search /singer?id=2 /tab/me", "/tab/home /tab/search",
                           "/tab/home"};
        QTest::newRow("home stays at the bottom")
            << QStringList{"tab 2", "link", "tab 1", "tab 0", "tab 0", "tab 2"}
            << QStringList{"/tab/home /tab/me",
                           "/tab/home /tab/me /singer?id=2",
                           "/tab/home /tab/me /singer?id=2 /tab/search",
                           "/tab/home",
                           "/tab/home",
                           "/tab/home /tab/me"};
        QTest::newRow("back walks the pages in the order they were opened")
            << QStringList{"tab 1",    "link",       "tab 2", "link",    "arrow",
                           "alt-left", "mouse-back", "arrow", "alt-left"}
            << QStringList{"/tab/home /tab/search",
                           "/tab/home /tab/search /singer?id=2",
                           "/tab/home /tab/search /singer?id=2 /tab/me",
                           "/tab/home /tab/search /singer?id=2 /tab/me /singer?id=4",
                           "/tab/home /tab/search /singer?id=2 /tab/me",
                           "/tab/home /tab/search /singer?id=2",
                           "/tab/home /tab/search",
                           "/tab/home",
                           "/tab/home"};
    }
    void tabsAndBack() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stacks);
        UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t1"));
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        auto* navigator = testsupport::navigator();
        QCOMPARE(navigator->names(), QStringList{QStringLiteral("/tab/home")});
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step.startsWith(QLatin1String("tab "))) {
                scene.click(scene.find(QStringLiteral("railDestination") + step.mid(4)));
            } else if (step == QLatin1String("link")) {
                scene.click(scene.findVisible(QStringLiteral("pageLink")).value(0));
            } else if (step == QLatin1String("arrow")) {
                QQuickItem* arrow = scene.find(QStringLiteral("backButton"));
                QVERIFY2(arrow->isVisible(), qPrintable(step));
                scene.click(arrow);
            } else if (step == QLatin1String("alt-left")) {
                QTest::keyClick(&scene.view(), Qt::Key_Left, Qt::AltModifier);
            } else {
                QTest::mouseClick(&scene.view(), Qt::BackButton, {}, QPoint(400, 300));
            }
            const QStringList stack = stacks[i].split(QLatin1Char(' '));
            QTRY_COMPARE(navigator->names(), stack);
            // Exactly the pages on the stack have their controllers; only the top one shows.
            QStringList live = _live;
            live.sort();
            QStringList expected = stack;
            expected.sort();
            QCOMPARE(live, expected);
            const QList<QQuickItem*> shown = scene.findVisible(QStringLiteral("pageName"));
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first()->property("text").toString(), stack.last());
            // The arrow shows whenever there is a page to return to, never on the home page.
            QCOMPARE(scene.find(QStringLiteral("backButton"))->isVisible(), stack.size() > 1);
        }
        scene.save(QStringLiteral("tabs-walked"));
    }

    // Escape closes the top-most dialog that a click beside it would close, one per press; one
    // that must be answered stays.
    void escapeOnDialogs_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a message") << "message" << true;
        QTest::newRow("a question: Escape answers as cancel would") << "question" << true;
        QTest::newRow("the sign-in dialog") << "sign-in" << true;
        QTest::newRow("a message that must be acknowledged") << "acknowledge" << false;
        QTest::newRow("the privacy dialog") << "privacy" << false;
        QTest::newRow("an update that may be skipped") << "update" << true;
        QTest::newRow("an update that must be taken") << "required update" << false;
    }
    void escapeOnDialogs() {
        QFETCH(QString, dialog);
        QFETCH(bool, closes);
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        kit::ServiceRegistry::current().put<SignInDoor>(std::make_unique<SignInDialog>());
        auto* navigator = testsupport::navigator();
        std::optional<QVariant> result;
        auto run = [&result](QCoro::Task<QVariant> task) -> QCoro::Task<> {
            result = co_await std::move(task);
        };
        std::optional<QCoro::Task<>> waiting;
        MongolDialogOptions options;
        if (dialog == QLatin1String("question")) {
            options.onConfirm = [] { GetUtil::back(true); };
            options.onCancel = [] { GetUtil::back(false); };
        }
        if (dialog == QLatin1String("acknowledge")) {
            options.barrierDismissible = false;
            options.onCancel = [] { GetUtil::back(); };
        }
        if (dialog == QLatin1String("sign-in")) {
            waiting = [](auto& r) -> QCoro::Task<> {
                co_await UiDoors::current().login();
                r = QVariant();
            }(result);
        } else if (dialog.endsWith(QLatin1String("update"))) {
            // Its download goes nowhere: the dialog stays up with its failure.
            waiting = [](auto& r, bool closable) -> QCoro::Task<> {
                OpenedUpdate update;
                co_await update.openUpdate(QStringLiteral("https://127.0.0.1:9/tavelo.exe"), closable);
                r = QVariant();
            }(result, dialog == QLatin1String("update"));
        } else if (dialog == QLatin1String("privacy")) {
            SharedUtil::remove(SharedKey::privacyAgreed);
            waiting = [](auto& r) -> QCoro::Task<> { r = co_await PrivacyConsent::check(); }(result);
        } else {
            waiting = run(GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("system_error")), options));
        }
        QTRY_COMPARE(navigator->dialogCount(), 1);
        QTest::qWait(350); // whatever fades in has come in
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QTRY_COMPARE(navigator->dialogCount(), closes ? 0 : 1);
        if (closes)
            QTRY_COMPARE(result, std::optional<QVariant>(QVariant()));
        QTest::qWait(50);
        QCOMPARE(result.has_value(), closes);
        QCOMPARE(navigator->names(), QStringList{QStringLiteral("/tab/home")});
        if (dialog == QLatin1String("privacy")) {
            scene.click(scene.find(QStringLiteral("agreeButton")));
            QTRY_COMPARE(navigator->dialogCount(), 0);
        }
    }

    // A menu over the page closes on Escape before anything under it; a held Escape closes one
    // layer, not all.
    void escapeClosesOneLayerPerPress() {
        AppScene scene;
        QVERIFY(scene.start(linkRoutes(_live)));
        auto* navigator = testsupport::navigator();
        std::optional<QVariant> first, second;
        auto run = [](std::optional<QVariant>& r, QCoro::Task<QVariant> task) -> QCoro::Task<> {
            r = co_await std::move(task);
        };
        QCoro::Task<> a =
            run(first, GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("system_error"))));
        QCoro::Task<> b = run(second, GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("failed"))));
        QTRY_COMPARE(navigator->dialogCount(), 2);
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QTRY_COMPARE(navigator->dialogCount(), 1);
        QTRY_VERIFY(second.has_value());
        QVERIFY(!first.has_value());
        // The key held down: its repeats close nothing more.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&scene.view(), &repeat);
        QTest::qWait(50);
        QCOMPARE(navigator->dialogCount(), 1);
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QTRY_VERIFY(first.has_value());
        QCOMPARE(navigator->dialogCount(), 0);

        // The page's menu: Escape closes it and leaves the page as it was.
        scene.click(scene.findVisible(QStringLiteral("pageMenuButton")).value(0));
        QObject* menu = scene.view().rootObject()->findChild<QObject*>(QStringLiteral("pageMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(navigator->names(), QStringList{QStringLiteral("/tab/home")});
        QCOMPARE(navigator->dialogCount(), 0);
    }
};

TAVELO_TEST_MAIN(TestFrameInput)
#include "tst_frame_input.moc"
