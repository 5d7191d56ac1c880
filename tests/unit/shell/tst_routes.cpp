// Named routes and the sign-in guard.
#include "BorrowedDoors.h"
#include "FakeDoors.h"
#include "RegistryTestMain.h"
#include "ScriptedTokenVault.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "kit/Navigator.h"
#include "shell/TaveloPage.h"

#include <QCoreApplication>
#include <QTest>

class TestRoutes : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    // A keychain that keeps the token: sign-ins here are remembered, and nothing is said of it.
    static void registerRun(kit::ServiceRegistry& registry) {
        testsupport::putSession(registry, std::make_unique<ScriptedTokenVault>());
    }

private:
    FakeDoors _doors;

private slots:
    void initTestCase() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
        QCoro::waitFor(SharedUtil::open());
        BorrowedDoors::put(_doors);
        std::vector<kit::RoutePage> pages;
        for (const TaveloPage& page : TaveloPage::values()) {
            kit::RoutePage route;
            route.path = page.path();
            pages.push_back(route);
        }
        testsupport::navigator()->setPages(std::move(pages));
    }

    void init() {
        UserUtil::logoutMute();
        _doors.log.clear();
        _doors.onLogin = nullptr;
        testsupport::navigator()->offAll(TaveloPage::tabHome.path());
    }

    void guard_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("signsInWithinDialog");
        QTest::addColumn<QStringList>("doors");
        QTest::addColumn<QString>("current");
        QTest::newRow("signed out, dialog closed unsigned")
            << false << false << QStringList{QStringLiteral("login")} << "/tab/home";
        QTest::newRow("signed out, signs in within the dialog")
            << false << true << QStringList{QStringLiteral("login")} << "/tab/me";
        QTest::newRow("signed in") << true << false << QStringList{} << "/tab/me";
    }

    void guard() {
        QFETCH(bool, signedIn);
        QFETCH(bool, signsInWithinDialog);
        QFETCH(QStringList, doors);
        QFETCH(QString, current);
        if (signedIn)
            UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t"));
        if (signsInWithinDialog)
            _doors.onLogin = [] { UserUtil::login(QStringLiteral("u2"), QString(), QStringLiteral("t")); };
        QCoro::waitFor(TaveloPage::tabMe.to());
        QCOMPARE(_doors.log, doors);
        QCOMPARE(testsupport::navigator()->currentPath(), current);
    }

    void unprotectedRoutesOpenWithParameters() {
        QCoro::waitFor(TaveloPage::singer.to({{QStringLiteral("id"), QStringLiteral("5")}}));
        QCOMPARE(_doors.log, QStringList());
        QCOMPARE(testsupport::navigator()->currentName(), QStringLiteral("/singer?id=5"));
    }

    void offAllLeavesOnlyItsRoute() {
        QCoro::waitFor(TaveloPage::album.to({{QStringLiteral("id"), QStringLiteral("1")}}));
        QCoro::waitFor(TaveloPage::tabSearch.offAll());
        QCOMPARE(testsupport::navigator()->names(), QStringList{QStringLiteral("/tab/search")});
    }

    void tabsInRailOrder() {
        const QList<TaveloTab> tabs = TaveloTab::values();
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].sortText(), QStringLiteral("0-/tab/home"));
        QCOMPARE(tabs[1].page().path(), QStringLiteral("/tab/search"));
        QCOMPARE(tabs[2].tooltipKey(), QStringLiteral("me"));
        QCOMPARE(needLogin(), QStringList{QStringLiteral("/tab/me")});
    }
};

TAVELO_TEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
