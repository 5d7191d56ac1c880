// The service registry and the navigator, without a window.
#include "RegistryTestMain.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <qcorotask.h>

Q_IMPORT_QML_PLUGIN(TaveloKitPlugin)

namespace {

// The navigator a fresh engine's views see.
QObject* navigatorSeenByQml() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Tavelo.Kit\nQtObject { property QtObject navigator: Navigator }",
                      QUrl(QStringLiteral("qrc:/kittest/Probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    if (!probe) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    return probe->property("navigator").value<QObject*>();
}

// Records its closing in a shared log so tests can see order and timing.
class FakeController : public kit::Closable {
public:
    FakeController(QString name, QStringList* log)
        : name(std::move(name))
        , log(log) {}
    void onClose() override { log->append(QStringLiteral("close ") + name); }
    QString name;
    QStringList* log;
};

class FakeService {
public:
    static int made;
    FakeService() { ++made; }
};
int FakeService::made = 0;

} // namespace

class TestKit : public QObject {
    Q_OBJECT

private:
    QStringList _log;

    void installRoutes() {
        auto* navigator = testsupport::navigator();
        std::vector<kit::RoutePage> pages;
        kit::RoutePage home;
        home.path = QStringLiteral("/tab/home");
        pages.push_back(home);
        // A one-item page: its controller lives under the route's "id" parameter.
        kit::RoutePage singer;
        singer.path = QStringLiteral("/singer");
        singer.binding = [this](const kit::RouteParameters& parameters) {
            const QString id = parameters.value(QStringLiteral("id"));
            kit::ServiceRegistry::current().put(std::make_unique<FakeController>(id, &_log), id);
        };
        pages.push_back(singer);
        kit::RoutePage album = singer;
        album.path = QStringLiteral("/album");
        album.binding = [this](const kit::RouteParameters& parameters) {
            const QString id = parameters.value(QStringLiteral("id"));
            kit::ServiceRegistry::current().put(
                std::make_unique<FakeController>(QStringLiteral("album ") + id, &_log), id);
        };
        pages.push_back(album);
        navigator->setPages(std::move(pages));
    }

private slots:
    void init() {
        testsupport::resetRegistry();
        _log.clear();
        installRoutes();
    }

    void lazyEntriesAreMadeOnFirstLookupOnly() {
        auto& registry = kit::ServiceRegistry::current();
        FakeService::made = 0;
        registry.lazyPut<FakeService>([] { return std::make_unique<FakeService>(); }, {}, true);
        QCOMPARE(FakeService::made, 0);
        FakeService* first = registry.find<FakeService>();
        QVERIFY(first);
        QCOMPARE(registry.find<FakeService>(), first);
        QCOMPARE(FakeService::made, 1);
        QVERIFY(!registry.find<FakeController>(QStringLiteral("nobody")));
    }

    // A registry installed inside another run (a test's own) is current only for its guard; at
    // the guard's end its entries close newest first, and the outer registry is current again
    // with its own entries untouched.
    void nestedRegistryClosesNewestFirstAndRestoresTheOuter() {
        kit::ServiceRegistry& outer = kit::ServiceRegistry::current();
        outer.put(std::make_unique<FakeController>(QStringLiteral("outer"), &_log), QStringLiteral("outer"),
                  true);
        {
            kit::ServiceRegistry inner;
            kit::ServiceRegistry::Installed installed(inner);
            QCOMPARE(&kit::ServiceRegistry::current(), &inner);
            QVERIFY(!inner.find<FakeController>(QStringLiteral("outer")));
            inner.put(std::make_unique<FakeController>(QStringLiteral("first"), &_log), QStringLiteral("b"),
                      true);
            inner.put(std::make_unique<FakeController>(QStringLiteral("second"), &_log), QStringLiteral("a"));
            inner.lazyPut<FakeController>(
                [this] { return std::make_unique<FakeController>(QStringLiteral("third"), &_log); },
                QStringLiteral("c"));
            QVERIFY(inner.find<FakeController>(QStringLiteral("c")));
            QVERIFY(_log.isEmpty());
        }
        QCOMPARE(_log, QStringList({QStringLiteral("close third"), QStringLiteral("close second"),
                                    QStringLiteral("close first")}));
        QCOMPARE(&kit::ServiceRegistry::current(), &outer);
        QVERIFY(outer.find<FakeController>(QStringLiteral("outer")));
    }

    // The views' Navigator singleton is the instance registered for the run, not one the QML
    // engine makes for itself; under another registry it is that registry's navigator.
    void viewsSeeTheRegisteredNavigator() {
        QObject* seen = navigatorSeenByQml();
        QVERIFY(seen);
        QCOMPARE(seen, testsupport::navigator());
        {
            kit::ServiceRegistry other;
            kit::ServiceRegistry::Installed installed(other);
            auto* otherNavigator = other.put(std::make_unique<kit::Navigator>(other), QString(), true);
            QCOMPARE(navigatorSeenByQml(), otherNavigator);
        }
        QCOMPARE(navigatorSeenByQml(), testsupport::navigator());
    }

    void twoControllersLiveUnderTwoTags() {
        auto* navigator = testsupport::navigator();
        QVERIFY(navigator->push(QStringLiteral("/singer?id=7")));
        QVERIFY(navigator->push(QStringLiteral("/singer"), {{QStringLiteral("id"), QStringLiteral("9")}}));
        auto& registry = kit::ServiceRegistry::current();
        FakeController* seven = registry.find<FakeController>(QStringLiteral("7"));
        FakeController* nine = registry.find<FakeController>(QStringLiteral("9"));
        QVERIFY(seven && nine && seven != nine);
        QCOMPARE(seven->name, QStringLiteral("7"));
        QCOMPARE(navigator->names(),
                 QStringList({QStringLiteral("/singer?id=7"), QStringLiteral("/singer?id=9")}));
    }

    void controllersCloseWithTheirRouteOnly() {
        auto* navigator = testsupport::navigator();
        auto& registry = kit::ServiceRegistry::current();
        // A permanent service registered outside any route survives every pop.
        registry.put(std::make_unique<FakeController>(QStringLiteral("service"), &_log),
                     QStringLiteral("svc"), true);
        navigator->push(QStringLiteral("/tab/home"));
        navigator->push(QStringLiteral("/singer?id=1"));
        navigator->push(QStringLiteral("/singer?id=2"));
        QVERIFY(navigator->back());
        QCOMPARE(_log, QStringList{QStringLiteral("close 2")});
        QVERIFY(!registry.find<FakeController>(QStringLiteral("2")));
        QVERIFY(registry.find<FakeController>(QStringLiteral("1")));

        navigator->offAll(QStringLiteral("/tab/home"));
        QCOMPARE(_log, QStringList({QStringLiteral("close 2"), QStringLiteral("close 1")}));
        QVERIFY(registry.find<FakeController>(QStringLiteral("svc")));
        QCOMPARE(navigator->depth(), 1);
        // After offAll there is nothing to go back to.
        QVERIFY(!navigator->back());
    }

    // Each step is "push NAME", "return NAME", "back" or "offAll NAME"; the stack and the controllers closed
    // so far are checked after the last step.
    void navigationTable_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<bool>("canGoBack");
        QTest::newRow("back returns to the page below")
            << QStringList{"push /tab/home", "push /singer?id=1", "back"} << QStringList{"/tab/home"}
            << QStringList{"close 1"} << false;
        QTest::newRow("back on the last page does nothing")
            << QStringList{"push /tab/home", "back", "back"} << QStringList{"/tab/home"} << QStringList{}
            << false;
        QTest::newRow("re-clicking the current tab stacks nothing")
            << QStringList{"push /tab/home", "push /tab/home", "push /tab/home"} << QStringList{"/tab/home"}
            << QStringList{} << false;
        QTest::newRow("the same album opened twice is one page")
            << QStringList{"push /tab/home", "push /album?id=5", "push /album?id=5"}
            << QStringList{"/tab/home", "/album?id=5"} << QStringList{} << true;
        QTest::newRow("album, singer, same album: the album comes forward alive")
            << QStringList{"push /tab/home", "push /album?id=5", "push /singer?id=2", "push /album?id=5"}
            << QStringList{"/tab/home", "/singer?id=2", "/album?id=5"} << QStringList{} << true;
        QTest::newRow("then back goes to the singer, and back again home")
            << QStringList{"push /tab/home",
                           "push /album?id=5",
                           "push /singer?id=2",
                           "push /album?id=5",
                           "back",
                           "back"}
            << QStringList{"/tab/home"} << QStringList{"close album 5", "close 2"} << false;
        QTest::newRow("an album under another id is a page of its own")
            << QStringList{"push /tab/home", "push /album?id=5", "push /album?id=6"}
            << QStringList{"/tab/home", "/album?id=5", "/album?id=6"} << QStringList{} << true;
        QTest::newRow("the home tab from deep in the stack comes forward")
            << QStringList{"push /tab/home", "push /album?id=5", "push /tab/home"}
            << QStringList{"/album?id=5", "/tab/home"} << QStringList{} << true;
        QTest::newRow("returning to the bottom page closes every page above it")
            << QStringList{"push /tab/home", "push /album?id=5", "push /singer?id=2", "return /tab/home"}
            << QStringList{"/tab/home"} << QStringList{"close 2", "close album 5"} << false;
        QTest::newRow("returning to a page in the middle keeps the pages below in their order")
            << QStringList{"push /tab/home", "push /album?id=5", "push /singer?id=2", "push /singer?id=3",
                           "return /singer?id=2"}
            << QStringList{"/tab/home", "/album?id=5", "/singer?id=2"} << QStringList{"close 3"} << true;
        QTest::newRow("returning to the page on top changes nothing")
            << QStringList{"push /tab/home", "push /album?id=5", "return /album?id=5"}
            << QStringList{"/tab/home", "/album?id=5"} << QStringList{} << true;
        QTest::newRow("returning to a page that is not open opens it on top")
            << QStringList{"push /tab/home", "push /album?id=5", "return /singer?id=2"}
            << QStringList{"/tab/home", "/album?id=5", "/singer?id=2"} << QStringList{} << true;
        QTest::newRow("sign-out from deep in the stack leaves nothing to go back to")
            << QStringList{"push /tab/home", "push /album?id=5", "push /singer?id=2", "push /singer?id=3",
                           "offAll /tab/home"}
            << QStringList{"/tab/home"} << QStringList{"close 3", "close 2", "close album 5"} << false;
    }

    void navigationTable() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stack);
        QFETCH(QStringList, closed);
        QFETCH(bool, canGoBack);
        auto* navigator = testsupport::navigator();
        for (const QString& step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString name = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("push"))
                QVERIFY(navigator->push(name));
            else if (verb == QLatin1String("return")) {
                const auto [path, parameters] = kit::Navigator::parseName(name);
                QVERIFY(navigator->returnTo(path, parameters));
            } else if (verb == QLatin1String("offAll"))
                QVERIFY(navigator->offAll(name));
            else
                navigator->back();
        }
        QCOMPARE(navigator->names(), stack);
        QCOMPARE(_log, closed);
        QCOMPARE(navigator->canGoBack(), canGoBack);
        // Every page still on the stack has its controller, alive.
        for (const QString& name : stack) {
            const auto [path, parameters] = kit::Navigator::parseName(name);
            if (path == QLatin1String("/tab/home"))
                continue;
            QVERIFY2(kit::ServiceRegistry::current().find<FakeController>(parameters.value("id")),
                     qPrintable(name));
        }
    }

    // Controllers live exactly as long as their route: pushes and backs in a long chain close
    // each one once, when its own page leaves.
    void everyControllerClosesOnceWithItsRoute() {
        auto* navigator = testsupport::navigator();
        // Only the run's own entries (the navigator) stay.
        const int runEntries = kit::ServiceRegistry::current().entryCount();
        navigator->push(QStringLiteral("/tab/home"));
        QStringList expected;
        for (int i = 1; i <= 10; ++i) {
            navigator->push(QStringLiteral("/singer?id=%1").arg(i));
            // Every third page goes back at once; the others stay for the walk back below.
            if (i % 3 == 0) {
                QVERIFY(navigator->back());
                expected << QStringLiteral("close %1").arg(i);
                QCOMPARE(_log, expected);
            }
        }
        while (navigator->back()) {
        }
        for (int i = 10; i >= 1; --i) {
            if (i % 3 != 0)
                expected << QStringLiteral("close %1").arg(i);
        }
        QCOMPARE(_log, expected);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(kit::ServiceRegistry::current().entryCount(), runEntries);
    }

    void unknownRoutesOpenNothing() {
        auto* navigator = testsupport::navigator();
        QSignalSpy failed(navigator, &kit::Navigator::routeFailed);
        QVERIFY(!navigator->push(QStringLiteral("/nowhere")));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(navigator->depth(), 0);
    }

    void routeNamesRoundTrip_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "/singer"
                               << "42";
        QTest::newRow("reserved characters") << "/album"
                                             << "a&b=c?d e";
        QTest::newRow("non-Latin") << "/album" << QString::fromUtf16(u"\uE2E4\uE26C");
    }

    void routeNamesRoundTrip() {
        QFETCH(QString, path);
        QFETCH(QString, id);
        const QString name = kit::Navigator::routeName(path, {{QStringLiteral("id"), id}});
        const auto [parsedPath, parameters] = kit::Navigator::parseName(name);
        QCOMPARE(parsedPath, path);
        QCOMPARE(parameters.value(QStringLiteral("id")), id);
    }

    void dialogsCompleteWithTheirValue_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("tapBarrier");
        QTest::addColumn<QVariant>("closeWith");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("closed with true") << true << false << QVariant(true) << QVariant(true);
        QTest::newRow("barrier dismisses") << true << true << QVariant() << QVariant();
        QTest::newRow("barrier ignored when not dismissible")
            << false << true << QVariant(false) << QVariant(false);
    }

    void dialogsCompleteWithTheirValue() {
        QFETCH(bool, dismissible);
        QFETCH(bool, tapBarrier);
        QFETCH(QVariant, closeWith);
        QFETCH(QVariant, expected);
        auto* navigator = testsupport::navigator();
        navigator->push(QStringLiteral("/tab/home"));
        auto task = navigator->dialog(QUrl(), {}, dismissible);
        QCOMPARE(navigator->dialogCount(), 1);
        if (tapBarrier)
            navigator->barrierTapped();
        if (navigator->dialogCount() == 1)
            navigator->closeDialog(closeWith);
        QCOMPARE(navigator->dialogCount(), 0);
        const QVariant result = QCoro::waitFor(std::move(task));
        QCOMPARE(result, expected);
        // Closing a dialog never pops the page below it.
        QCOMPARE(navigator->depth(), 1);
    }

    // A dialog closed through its handle is that one, wherever it is among the open ones; the
    // others stay and complete with their own values.
    void aDialogClosesByItsHandleUnderAnother() {
        auto* navigator = testsupport::navigator();
        navigator->push(QStringLiteral("/tab/home"));
        const kit::DialogHandle below = navigator->openDialog(QUrl());
        auto above = navigator->dialog(QUrl());
        QCOMPARE(navigator->dialogCount(), 2);
        QVERIFY(navigator->closeDialog(below, QStringLiteral("signed in")));
        QCOMPARE(navigator->dialogCount(), 1);
        QVERIFY(!below.isOpen());
        QCOMPARE(QCoro::waitFor(below.result()), QVariant(QStringLiteral("signed in")));
        // Closed already: nothing more to close.
        QVERIFY(!navigator->closeDialog(below));
        QCOMPARE(navigator->dialogCount(), 1);
        navigator->closeDialog(QStringLiteral("above"));
        QCOMPARE(QCoro::waitFor(std::move(above)), QVariant(QStringLiteral("above")));
        QCOMPARE(navigator->depth(), 1);
    }

    // What Escape and the back inputs do to the top dialog, and to the page when there is none.
    void escapeAndBackInputs_data() {
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<int>("escapeCloses"); // -1: as its barrier
        QTest::addColumn<bool>("ownWayOut");   // leaves in its own way (a sliding page)
        QTest::addColumn<bool>("closesOnBack");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("dialogsAfter");
        QTest::addColumn<int>("ownWayOuts");
        QTest::addColumn<int>("depthAfter");
        QTest::newRow("Escape dismisses a dialog its barrier would")
            << true << true << -1 << false << false << "escape" << true << 0 << 0 << 2;
        QTest::newRow("Escape leaves a dialog that must be answered")
            << true << false << -1 << false << false << "escape" << false << 1 << 0 << 2;
        QTest::newRow("Escape closes a dialog that says so, though its barrier does not")
            << true << false << 1 << false << false << "escape" << true << 0 << 0 << 2;
        QTest::newRow("Escape leaves a dismissible dialog that says not")
            << true << true << 0 << false << false << "escape" << false << 1 << 0 << 2;
        QTest::newRow("Escape asks a page that slides to leave in its own way")
            << true << false << -1 << true << true << "escape" << true << 1 << 1 << 2;
        QTest::newRow("Escape with no dialog leaves the page")
            << false << false << -1 << false << false << "escape" << false << 0 << 0 << 2;
        QTest::newRow("back leaves an ordinary dialog and the page under it")
            << true << true << -1 << false << false << "back" << false << 1 << 0 << 2;
        QTest::newRow("back closes a dialog that stands for a page, in its own way")
            << true << false << -1 << true << true << "back" << true << 1 << 1 << 2;
        QTest::newRow("back with no dialog returns to the page below")
            << false << false << -1 << false << false << "back" << true << 0 << 0 << 1;
    }
    void escapeAndBackInputs() {
        QFETCH(bool, dialogOpen);
        QFETCH(bool, dismissible);
        QFETCH(int, escapeCloses);
        QFETCH(bool, ownWayOut);
        QFETCH(bool, closesOnBack);
        QFETCH(QString, input);
        QFETCH(bool, handled);
        QFETCH(int, dialogsAfter);
        QFETCH(int, ownWayOuts);
        QFETCH(int, depthAfter);
        auto* navigator = testsupport::navigator();
        navigator->push(QStringLiteral("/tab/home"));
        navigator->push(QStringLiteral("/singer?id=1"));
        int wayOuts = 0;
        kit::DialogHandle dialog;
        if (dialogOpen) {
            kit::DialogLook look;
            if (escapeCloses >= 0)
                look.escapeCloses = escapeCloses == 1;
            if (ownWayOut)
                look.onEscape = [&wayOuts] { ++wayOuts; };
            look.closesOnBack = closesOnBack;
            dialog = navigator->openDialog(QUrl(), {}, dismissible, look);
        }
        const bool result = input == QLatin1String("escape") ? navigator->escape() : navigator->backInput();
        QCOMPARE(result, handled);
        QCOMPARE(navigator->dialogCount(), dialogsAfter);
        QCOMPARE(wayOuts, ownWayOuts);
        QCOMPARE(navigator->depth(), depthAfter);
        if (dialogOpen && dialogsAfter == 0)
            QCOMPARE(QCoro::waitFor(dialog.result()), QVariant());
        navigator->reset();
    }

    // One press closes one dialog: the top one.
    void escapeClosesOneDialogPerPress() {
        auto* navigator = testsupport::navigator();
        navigator->push(QStringLiteral("/tab/home"));
        const kit::DialogHandle first = navigator->openDialog(QUrl());
        const kit::DialogHandle second = navigator->openDialog(QUrl());
        QVERIFY(navigator->escape());
        QVERIFY(first.isOpen());
        QVERIFY(!second.isOpen());
        QVERIFY(navigator->escape());
        QVERIFY(!first.isOpen());
        QVERIFY(!navigator->escape());
        QCOMPARE(navigator->depth(), 1);
    }
};

TAVELO_TEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
