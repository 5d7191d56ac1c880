// The frame, the rail, the dialogs, the toasts, the privacy dialog and the page-state views, as
// drawn: geometry, what is visible, what a click does, and a screenshot of each.
#include "AppScene.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "base/HostConfig.h"
#include "base/NowPlaying.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "ime/keyboard/EmbedLayout.h"
#include "kit/ServiceRegistry.h"
#include "mongol/MongolText.h"
#include "root/SignInDialog.h"
#include "shell/BaseController.h"
#include "shell/CorvaneImage.h"
#include "shell/FrameUtil.h"
#include "shell/ImageCache.h"
#include "shell/MouseWheelHorizontalDispatcher.h"
#include "shell/PlayingOpener.h"
#include "shell/PrivacyConsent.h"
#include "shell/ToastHost.h"
#include "shell/WheelGesture.h"
#include "windowframe/WindowFrame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// A page controller whose state the test sets by hand.
// The playing page as the frame sees it.
class CountingOpener final : public PlayingOpener {
public:
    int opened = 0;
    void openPlaying() override { ++opened; }
};

class StateController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool refreshable MEMBER refreshable CONSTANT)
public:
    bool refreshable = false;
    int reloads = 0;
    void onReload() override { ++reloads; }
    void show(Status status) { setPageState(status); }
};

std::vector<kit::RoutePage> tabRoutes() {
    std::vector<kit::RoutePage> pages;
    for (const char* path : {"/tab/home", "/tab/search", "/tab/me", "/singer"})
        pages.push_back(AppScene::placeholderRoute(path));
    pages.push_back(AppScene::placeholderRoute(QStringLiteral("/scan/helpnotab"), false));
    return pages;
}

QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestShellUiViews : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase() { QVERIFY(AppScene::prepareProcess()); }

    void init() { UserUtil::logoutMute(); }

    void frameGeometry_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("contentWidth");
        QTest::addColumn<qreal>("slotHeight");
        // Inside the 1 px border: 72 rail, 1 px edge, then the page; content at most 1050 wide
        // less its 16 px margins.
        QTest::newRow("smallest window") << QSize(880, 670) << qreal(880 - 2 - 73 - 32) << qreal(60);
        QTest::newRow("wide window: content stops at 1050")
            << QSize(1600, 900) << qreal(1050 - 32) << qreal(60);
        QTest::newRow("taller than wide: no playing bar")
            << QSize(880, 1000) << qreal(880 - 2 - 73 - 32) << qreal(0);
    }

    void frameGeometry() {
        QFETCH(QSize, window);
        QFETCH(qreal, contentWidth);
        QFETCH(qreal, slotHeight);
        AppScene scene;
        QVERIFY(scene.start(tabRoutes(), window));
        QQuickItem* scaffold = scene.find(QStringLiteral("scaffold"));
        QVERIFY(scaffold);
        auto* rail = scaffold->property("rail").value<QQuickItem*>();
        auto* appBar = scaffold->property("appBar").value<QQuickItem*>();
        auto* pageHost = scaffold->property("pageHost").value<QQuickItem*>();
        auto* slot = scaffold->property("playingSlot").value<QQuickItem*>();
        QTRY_COMPARE(slot->height(), slotHeight);

        QCOMPARE(scene.sceneRect(rail), QRectF(1, 1, 72, window.height() - 2 - slotHeight));
        const QRectF bar = scene.sceneRect(appBar);
        QCOMPARE(bar.left(), 74.0);
        QCOMPARE(bar.height(), 56.0);
        QCOMPARE(bar.right(), window.width() - 1.0);
        const QRectF content = scene.sceneRect(pageHost);
        QCOMPARE(content.width(), contentWidth);
        QCOMPARE(content.top(), 1 + 56 + 10.0);
        QCOMPARE(content.bottom(), window.height() - 1 - slotHeight - 10.0);
        // Centred in the page beside the rail.
        QCOMPARE(qRound(content.center().x()), qRound((74 + window.width() - 1) / 2.0));
        QCOMPARE(scene.sceneRect(slot).bottom(), window.height() - 1.0);
        scene.save(QStringLiteral("frame-%1x%2").arg(window.width()).arg(window.height()));
    }

    void standAlonePageFillsTheWindow() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        testsupport::navigator()->push(QStringLiteral("/scan/helpnotab"));
        QQuickItem* scaffold = scene.find(QStringLiteral("scaffold"));
        auto* pageHost = scaffold->property("pageHost").value<QQuickItem*>();
        QTRY_COMPARE(scene.sceneRect(pageHost), QRectF(0, 0, 880, 670));
        QVERIFY(!scaffold->property("rail").value<QQuickItem*>()->isVisible());
        testsupport::navigator()->back();
        QTRY_COMPARE(scene.sceneRect(pageHost).left(), 74.0 + (880 - 75 - 805) / 2 + 16);
    }

    void railFollowsTheRouteAndTheSession() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        QList<QQuickItem*> destinations;
        for (int i = 0; i < 3; ++i)
            destinations << scene.find(QStringLiteral("railDestination%1").arg(i));
        QVERIFY(destinations[0] && destinations[1] && destinations[2]);
        QVERIFY(scene.sceneRect(destinations[0]).top() < scene.sceneRect(destinations[1]).top());
        QVERIFY(scene.sceneRect(destinations[1]).top() < scene.sceneRect(destinations[2]).top());
        QVERIFY(destinations[0]->property("selected").toBool());
        QVERIFY(!destinations[2]->property("selected").toBool());

        auto avatarOf = [&](QQuickItem* destination) {
            QList<QQuickItem*> found;
            for (QQuickItem* child : destination->childItems())
                if (child->objectName() == QLatin1String("destinationAvatar"))
                    return child;
            return static_cast<QQuickItem*>(nullptr);
        };
        auto iconOf = [&](QQuickItem* destination) {
            for (QQuickItem* child : destination->childItems())
                if (child->objectName() == QLatin1String("destinationIcon"))
                    return child;
            return static_cast<QQuickItem*>(nullptr);
        };

        // Pointing at a destination shows its name, running down, beside it.
        QObject* tooltip = destinations[1]->findChild<QObject*>(QStringLiteral("destinationTooltip"));
        QVERIFY(tooltip);
        QTest::mouseMove(&scene.view(), scene.sceneRect(destinations[1]).center().toPoint());
        QTRY_VERIFY(tooltip->property("visible").toBool());
        QCOMPARE(tooltip->property("text").toString(), Strings::tr(QStringLiteral("search")));
        auto* tipText = tooltip->property("contentItem").value<QQuickItem*>();
        QVERIFY(tipText && tipText->inherits("MongolText"));
        QTRY_VERIFY(tooltip->property("opened").toBool());
        const QRectF tipRect = scene.sceneRect(tooltip->property("background").value<QQuickItem*>());
        QVERIFY(tipRect.left() >= scene.sceneRect(destinations[1]).right());
        QVERIFY(tipRect.height() > tipRect.width());
        scene.save(QStringLiteral("rail-tooltip"));
        QTest::mouseMove(&scene.view(), QPoint(400, 400));
        QTRY_VERIFY(!tooltip->property("visible").toBool());

        // Signed out: Me asks for a sign-in and the page stays.
        if (!kit::ServiceRegistry::current().find<SignInDoor>())
            kit::ServiceRegistry::current().put<SignInDoor>(std::make_unique<SignInDialog>());
        // The pointer rests on Me, whose name shows; the dialog that opens takes the hover,
        // so the name goes with it instead of standing over the dialog.
        QObject* meTip = destinations[2]->findChild<QObject*>(QStringLiteral("destinationTooltip"));
        QVERIFY(meTip);
        QTest::mouseMove(&scene.view(), scene.sceneRect(destinations[2]).center().toPoint());
        QTRY_VERIFY(meTip->property("visible").toBool());
        scene.click(destinations[2]);
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        QCOMPARE(testsupport::navigator()->currentPath(), QStringLiteral("/tab/home"));
        QVERIFY(scene.find(QStringLiteral("codeBox")));
        QTRY_VERIFY(!meTip->property("visible").toBool());
        scene.save(QStringLiteral("rail-sign-in-asked"));
        // A click beside the dialog closes it (inside the window's resizing edge).
        QTest::mouseClick(&scene.view(), Qt::LeftButton, {}, QPoint(20, 300));
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 0);
        QCOMPARE(testsupport::navigator()->currentPath(), QStringLiteral("/tab/home"));
        QVERIFY(iconOf(destinations[2])->isVisible());
        QVERIFY(!avatarOf(destinations[2])->isVisible());

        // Signed in with a picture: the picture takes the icon's place; Me opens.
        UserUtil::login(QStringLiteral("u1"), QStringLiteral("qrc:/qt/qml/Tavelo/Shell/images/logo.png"),
                        QStringLiteral("t"));
        QTRY_VERIFY(avatarOf(destinations[2])->isVisible());
        QVERIFY(!iconOf(destinations[2])->isVisible());
        QTRY_VERIFY(avatarOf(destinations[2])->property("ready").toBool());
        scene.click(destinations[2]);
        QTRY_COMPARE(testsupport::navigator()->currentPath(), QStringLiteral("/tab/me"));
        QTRY_VERIFY(destinations[2]->property("selected").toBool());
        QVERIFY(!destinations[0]->property("selected").toBool());
        scene.save(QStringLiteral("rail-signed-in"));

        // A page that is not a tab highlights nothing.
        testsupport::navigator()->push(QStringLiteral("/singer?id=4"));
        QTRY_VERIFY(!destinations[2]->property("selected").toBool());

        // Signing out brings the icon back.
        UserUtil::logoutMute();
        QTRY_VERIFY(iconOf(destinations[2])->isVisible());
        QVERIFY(!avatarOf(destinations[2])->isVisible());
    }

    void railShowsTheCurrentSong() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        QCOMPARE(textOf(scene.find(QStringLiteral("railSongName"))),
                 Strings::tr(QStringLiteral("empty_content")));
        QCOMPARE(textOf(scene.find(QStringLiteral("railSongSinger"))),
                 Strings::tr(QStringLiteral("select_content_to_listen")));
        const QString name = QString::fromUtf8("\uE2C1\uE26C\uE281\uE326\uE27B");
        kit::ServiceRegistry::current().find<NowPlaying>()->set(
            QStringLiteral("7"), name, QStringLiteral("\uE308\uE268"),
            QStringLiteral("qrc:/qt/qml/Tavelo/Shell/images/logo.png"));
        QTRY_COMPARE(textOf(scene.find(QStringLiteral("railSongName"))), name);
        QCOMPARE(textOf(scene.find(QStringLiteral("railSongSinger"))), QStringLiteral("\uE308\uE268"));
        auto* name_ = qobject_cast<MongolText*>(scene.find(QStringLiteral("railSongName")));
        QVERIFY(name_);
        // Vertical: taller than wide.
        QVERIFY(name_->implicitHeight() > name_->implicitWidth());

        // Without a playing page nothing opens; with one, the cover opens it.
        scene.click(scene.find(QStringLiteral("railCover")));
        auto* opener = kit::ServiceRegistry::current().put<PlayingOpener>(std::make_unique<CountingOpener>());
        scene.click(scene.find(QStringLiteral("railCover")));
        QCOMPARE(static_cast<CountingOpener*>(opener)->opened, 1);
    }

    // The window's own buttons belong to the window: they work with or without a dialog up.
    void helpAndWindowButtons_data() {
        QTest::addColumn<bool>("dialogUp");
        QTest::newRow("no dialog") << false;
        QTest::newRow("under a dialog that only its button closes") << true;
    }
    void helpAndWindowButtons() {
        QFETCH(bool, dialogUp);
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        scene.click(scene.find(QStringLiteral("helpButton")));
        QCOMPARE(scene.opened(), QList<QUrl>{HostConfig::webUrl(QStringLiteral("/help"))});
        std::optional<QCoro::Task<>> waiting;
        if (dialogUp) {
            MongolDialogOptions options;
            options.barrierDismissible = false;
            options.onConfirm = [] { GetUtil::back(); };
            auto run = [](MongolDialogOptions options) -> QCoro::Task<> {
                co_await GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("system_error")), options);
            };
            waiting = run(options);
            QTRY_VERIFY(scene.find(QStringLiteral("confirmButton")));
            scene.save(QStringLiteral("window-buttons-above-dialog"));
        }

        QSignalSpy maximized(kit::ServiceRegistry::current().find<WindowFrame>(),
                             &WindowFrame::maximizedChanged);
        scene.click(scene.find(QStringLiteral("maximizeButton")));
        QTRY_VERIFY(maximized.count() >= 1);
        QVERIFY(scene.view().windowStates() & Qt::WindowMaximized);
        // A double click on the drag area restores; under a dialog the strip beside the
        // buttons is the dialog's barrier, and the button restores.
        if (dialogUp)
            scene.click(scene.find(QStringLiteral("maximizeButton")));
        else
            scene.doubleClick(QPointF(400, 12));
        QTRY_VERIFY(!(scene.view().windowStates() & Qt::WindowMaximized));
        QCOMPARE(testsupport::navigator()->dialogCount(), dialogUp ? 1 : 0);
        scene.click(scene.find(QStringLiteral("closeButton")));
        QTRY_VERIFY(!scene.view().isVisible());
    }

    void dialogVariants_data() {
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("shot");
        QTest::newRow("title, both buttons") << true << true << true << "dialog-confirm-cancel";
        QTest::newRow("confirm only") << false << true << false << "dialog-confirm-only";
        QTest::newRow("no buttons") << false << false << false << "";
    }

    void dialogVariants() {
        QFETCH(bool, title);
        QFETCH(bool, confirm);
        QFETCH(bool, cancel);
        QFETCH(QString, shot);
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        MongolDialogOptions options;
        if (title)
            options.title = Strings::tr(QStringLiteral("failed"));
        if (confirm)
            options.onConfirm = [] { GetUtil::back(true); };
        if (cancel)
            options.onCancel = [] { GetUtil::back(false); };
        std::optional<QVariant> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("delete_song_warning")),
                                                           options);
        };
        QCoro::Task<> waiting = run();
        QTRY_VERIFY(scene.find(QStringLiteral("dialogContent")));
        QCOMPARE(bool(scene.findVisible(QStringLiteral("dialogTitle")).size()), title);
        QCOMPARE(scene.findVisible(QStringLiteral("confirmButton")).size(), confirm ? 1 : 0);
        QCOMPARE(scene.findVisible(QStringLiteral("cancelButton")).size(), cancel ? 1 : 0);
        if (confirm)
            QCOMPARE(textOf(scene.find(QStringLiteral("confirmButton"))),
                     Strings::tr(QStringLiteral("confirm")));
        if (cancel)
            QCOMPARE(textOf(scene.find(QStringLiteral("cancelButton"))),
                     Strings::tr(QStringLiteral("cancel")));
        // Title, content and buttons run left to right; the texts run down.
        QQuickItem* content = scene.find(QStringLiteral("dialogContent"));
        if (title)
            QVERIFY(scene.sceneRect(scene.find(QStringLiteral("dialogTitle"))).right() <=
                    scene.sceneRect(content).left() + 0.5);
        if (confirm)
            QVERIFY(scene.sceneRect(scene.find(QStringLiteral("confirmButton"))).left() >=
                    scene.sceneRect(content).right());
        if (!shot.isEmpty())
            scene.save(shot);

        // A click inside the dialog does not reach the barrier.
        scene.click(scene.sceneRect(content).center());
        QCOMPARE(testsupport::navigator()->dialogCount(), 1);
        if (confirm) {
            scene.click(scene.find(QStringLiteral("confirmButton")));
            QTRY_VERIFY(result.has_value());
            QCOMPARE(result->toBool(), true);
        } else {
            // Beside the dialog: closed with nothing.
            scene.click(QPointF(20, 640));
            QTRY_VERIFY(result.has_value());
            QVERIFY(result->isNull());
        }
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 0);
    }

    void barrierThatDoesNotDismiss() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        MongolDialogOptions options;
        options.barrierDismissible = false;
        options.onConfirm = [] { GetUtil::back(); };
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await GetUtil::defaultMongolDialog(QStringLiteral("\uE2C1\uE26C"), options);
            done = true;
        };
        QCoro::Task<> waiting = run();
        QTRY_VERIFY(scene.find(QStringLiteral("confirmButton")));
        scene.click(QPointF(20, 640));
        QTest::qWait(50);
        QVERIFY(!done);
        scene.click(scene.find(QStringLiteral("confirmButton")));
        QTRY_VERIFY(done);
    }

    void toastsAreCentredAndStacked() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        qint64 now = 50'000;
        kit::ServiceRegistry::current().find<ToastHost>()->setClock([&now] { return now; });
        ToastUtil::show(Strings::tr(QStringLiteral("system_error")));
        now += 400;
        ToastUtil::show(Strings::tr(QStringLiteral("did_favorite")));
        now += 300;
        kit::ServiceRegistry::current().find<ToastHost>()->advance();
        QTRY_COMPARE(scene.findAll(QStringLiteral("toast")).size(), 2);
        const QList<QQuickItem*> toasts = scene.findAll(QStringLiteral("toast"));
        for (QQuickItem* toast : toasts) {
            QCOMPARE(qRound(scene.sceneRect(toast).center().x()), 440);
            QCOMPARE(qRound(scene.sceneRect(toast).center().y()), 335);
            QVERIFY(toast->height() <= 200);
            QCOMPARE(toast->opacity(), 1.0);
        }
        // The newer one is drawn over the older one.
        QQuickItem* layer = toasts[0]->parentItem();
        const QList<QQuickItem*> order = layer->childItems();
        QVERIFY(order.indexOf(toasts[0]) < order.indexOf(toasts[1]));
        QCOMPARE(textOf(toasts[1]->childItems().value(0)), Strings::tr(QStringLiteral("did_favorite")));
        scene.save(QStringLiteral("toasts"));
        // The toast layer takes no clicks.
        scene.click(QPointF(440, 335));
        now += 2300;
        kit::ServiceRegistry::current().find<ToastHost>()->advance();
        QTRY_COMPARE(scene.findAll(QStringLiteral("toast")).size(), 0);
    }

    void privacyDialogAsDrawn() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        SharedUtil::remove(SharedKey::privacyAgreed);
        std::optional<bool> answer;
        auto ask = [&]() -> QCoro::Task<> { answer = co_await PrivacyConsent::check(); };
        QCoro::Task<> waiting = ask();
        QTRY_VERIFY(scene.find(QStringLiteral("privacyBody")));
        QCOMPARE(textOf(scene.find(QStringLiteral("privacyTitle"))), PrivacyConsent::title());
        QCOMPARE(textOf(scene.find(QStringLiteral("privacyNotice"))), PrivacyConsent::notice());
        QQuickItem* body = scene.find(QStringLiteral("privacyBody"));
        QCOMPARE(body->width(), 400.0);
        scene.save(QStringLiteral("privacy-dialog"));

        // The policy link: somewhere on the body's last line.
        std::optional<QPointF> link;
        for (qreal y = body->height() - 2; y > 0 && !link; y -= 3) {
            for (qreal x = 2; x < body->width() && !link; x += 6) {
                QString at;
                QMetaObject::invokeMethod(body, "linkAt", Q_RETURN_ARG(QString, at), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (!at.isEmpty())
                    link = body->mapToScene(QPointF(x, y));
            }
        }
        QVERIFY(link);
        scene.click(*link);
        QCOMPARE(scene.opened(), QList<QUrl>{PrivacyConsent::policyUrl()});

        scene.forgetOpened();
        scene.click(scene.find(QStringLiteral("disagreeButton")));
        QCOMPARE(scene.opened(), QList<QUrl>{PrivacyConsent::policyUrl()});
        scene.click(QPointF(10, 660));
        QTest::qWait(50);
        QCOMPARE(testsupport::navigator()->dialogCount(), 1);
        QVERIFY(!answer);

        scene.click(scene.find(QStringLiteral("agreeButton")));
        QTRY_COMPARE(answer, std::optional<bool>(true));
        QCOMPARE(testsupport::navigator()->dialogCount(), 0);
        QVERIFY(PrivacyConsent::agreed());
    }

    void pageStateViews_data() {
        QTest::addColumn<bool>("refreshable");
        QTest::newRow("without refresh") << false;
        QTest::newRow("with refresh") << true;
    }

    void pageStateViews() {
        QFETCH(bool, refreshable);
        auto pages = tabRoutes();
        kit::RoutePage statePage;
        statePage.path = QStringLiteral("/state");
        statePage.component = QUrl(QStringLiteral("qrc:/shelltest/StatePage.qml"));
        statePage.binding = [refreshable](const kit::RouteParameters&) {
            auto controller = std::make_unique<StateController>();
            controller->refreshable = refreshable;
            BaseController::put(std::move(controller));
        };
        statePage.controller = [](const kit::RouteParameters&) -> QObject* {
            return kit::ServiceRegistry::current().find<StateController>();
        };
        pages.push_back(statePage);
        AppScene scene;
        QVERIFY(scene.start(pages));
        testsupport::navigator()->push(QStringLiteral("/state"));
        auto* controller = kit::ServiceRegistry::current().find<StateController>();
        QVERIFY(controller);
        QCOMPARE(controller->reloads, 1);

        QTRY_VERIFY(!scene.findVisible(QStringLiteral("obmLoading")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("stateContent")).isEmpty());
        controller->show(BaseController::Status::Error);
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("obmFailedText")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("obmLoading")).isEmpty());
        QCOMPARE(textOf(scene.find(QStringLiteral("obmFailedText"))), Strings::tr(QStringLiteral("failed")));
        QCOMPARE(scene.findVisible(QStringLiteral("obmRefresh")).size(), refreshable ? 1 : 0);
        if (refreshable) {
            scene.save(QStringLiteral("state-error"));
            scene.click(scene.find(QStringLiteral("obmRefresh")));
            QCOMPARE(controller->reloads, 2);
        }

        controller->show(BaseController::Status::Empty);
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("obmEmptyText")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("obmFailedText")).isEmpty());
        QCOMPARE(textOf(scene.find(QStringLiteral("obmEmptyText"))), Strings::tr(QStringLiteral("empty")));
        if (!refreshable)
            scene.save(QStringLiteral("state-empty"));

        controller->show(BaseController::Status::Content);
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("stateContent")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("obmEmptyText")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("obmFailedText")).isEmpty());
    }

    // The items the views build take no constructor arguments: they get what the run made from
    // their engine, and once the run has closed it they leave it, asking nothing of what a later
    // run registers (the window they live in outlives the run that made it).
    void viewItemsLetGoOfTheRunsServices() {
        AppScene scene;
        QVERIFY(scene.start(tabRoutes()));
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        QQmlComponent component(scene.view().engine());
        component.setData(
            "import QtQuick\nimport Tavelo.Shell\nimport Tavelo.Ime\n"
            "Item {\n"
            "    property CorvaneImage box: CorvaneImage { parent: root; width: 20; height: 20 }\n"
            "    property MouseWheelHorizontalDispatcher wheel: MouseWheelHorizontalDispatcher {}\n"
            "    property MenkLayout layout: MenkLayout { wordDatabase: true }\n"
            "    id: root\n"
            "}",
            QUrl(QStringLiteral("qrc:/shelltest/Items.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto* holder = qobject_cast<QQuickItem*>(made.get());
        holder->setParentItem(scene.view().contentItem());
        auto* box = made->property("box").value<CorvaneImage*>();
        auto* wheel = made->property("wheel").value<MouseWheelHorizontalDispatcher*>();
        auto* layout = made->property("layout").value<ime::MenkLayout*>();
        QVERIFY(box && wheel && layout);
        QCOMPARE(box->imageCache(), registry.find<ImageCache>());
        QVERIFY(box->imageCache());
        QCOMPARE(wheel->gesture(), registry.find<WheelGesture>());
        QVERIFY(wheel->gesture());
        // No word database in this run: the layout offers the rule candidates alone.
        QVERIFY(!layout->words());

        // The run closes its picture cache and wheel gesture; a later one registers others.
        QVERIFY(registry.remove<ImageCache>(QString(), true));
        QVERIFY(registry.remove<WheelGesture>(QString(), true));
        QVERIFY(!box->imageCache());
        QVERIFY(!wheel->gesture());
        auto* later = registry.put(std::make_unique<ImageCache>());
        QSignalSpy loaded(later, &ImageCache::loaded);
        box->setSource(QStringLiteral("qrc:/shelltest/red-blue-red.png"));
        box->setSize(QSizeF(30, 30));
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!box->isReady());
        QVERIFY(!box->imageCache());
    }

    // A picture box as drawn: a rounded box of the tint until the picture is there, then the
    // picture scaled to cover the box, the overflow cropped, the corners cut round; the same at
    // a new size and radius.
    void pictureBoxAsDrawn() {
        auto& registry = kit::ServiceRegistry::current();
        if (!registry.isRegistered<ImageCache>())
            registry.put(std::make_unique<ImageCache>(), QString(), true);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(100, 80);
        auto* box = new CorvaneImage(window.contentItem());
        box->setImageCache(registry.find<ImageCache>());
        box->setPosition(QPointF(10, 10));
        box->setSize(QSizeF(40, 40));
        box->setRadius(12);
        box->setPlaceholderColor(Qt::green);
        box->setFadeDuration(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
                   std::abs(a.blue() - b.blue()) <= 8;
        };
        const auto shows = [&](QPoint point, QColor colour) {
            const QColor seen = window.grabWindow().pixelColor(point);
            if (!near(seen, colour))
                qWarning() << point << "shows" << seen << "instead of" << colour;
            return near(seen, colour);
        };
        QTRY_VERIFY(shows(QPoint(30, 30), Qt::green));
        QVERIFY(shows(QPoint(30, 11), Qt::green)); // the edges are straight
        QVERIFY(shows(QPoint(11, 11), Qt::white)); // the corners are round
        QVERIFY(shows(QPoint(48, 48), Qt::white));

        // Red, blue, red side by side: covering a square box leaves only the blue middle.
        box->setSource(QStringLiteral("qrc:/shelltest/red-blue-red.png"));
        QTRY_VERIFY(box->isReady());
        QTRY_VERIFY(shows(QPoint(30, 30), Qt::blue));
        QVERIFY(shows(QPoint(12, 30), Qt::blue));
        QVERIFY(shows(QPoint(48, 30), Qt::blue));
        QVERIFY(shows(QPoint(11, 11), Qt::white));
        QVERIFY(shows(QPoint(48, 48), Qt::white));

        // Wider than the picture's shape: the whole width shows, square corners.
        box->setSize(QSizeF(90, 30));
        box->setRadius(0);
        QTRY_VERIFY(shows(QPoint(12, 25), Qt::red));
        QVERIFY(shows(QPoint(55, 25), Qt::blue));
        QVERIFY(shows(QPoint(97, 25), Qt::red));
        QVERIFY(shows(QPoint(10, 10), Qt::red));
        QVERIFY(shows(QPoint(99, 39), Qt::red));
        QVERIFY(shows(QPoint(50, 41), Qt::white));
        window.grabWindow().save(AppScene::outputDir() + QStringLiteral("/screenshot-picture-box.png"));

        // The box goes with its texture; a new box of that picture draws it again, the
        // round corners included.
        const QString source = box->source();
        delete box;
        QTRY_VERIFY(shows(QPoint(55, 25), Qt::white));
        box = new CorvaneImage(window.contentItem());
        box->setImageCache(registry.find<ImageCache>());
        box->setPosition(QPointF(10, 10));
        box->setSize(QSizeF(40, 40));
        box->setRadius(12);
        box->setFadeDuration(0);
        box->setSource(source);
        QTRY_VERIFY(box->isReady());
        QTRY_VERIFY(shows(QPoint(30, 30), Qt::blue));
        QVERIFY(shows(QPoint(11, 11), Qt::white));
        QVERIFY(shows(QPoint(48, 48), Qt::white));
    }
};

TAVELO_TEST_MAIN(TestShellUiViews)
#include "tst_shell_ui.moc"
