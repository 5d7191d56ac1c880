// The session: order of stores and notifications, equal values notifying nobody, sign-out.
#include "AccountTestSupport.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"
#include "account/UserUtil.h"
#include "kit/Navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TaveloAccountPlugin)

class TestSession : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        useApplicationNames();
        QCoro::waitFor(SharedUtil::open());
        std::vector<kit::RoutePage> pages;
        for (const char* path : {"/tab/home", "/album"}) {
            kit::RoutePage page;
            page.path = QString::fromLatin1(path);
            pages.push_back(page);
        }
        testsupport::navigator()->setPages(std::move(pages));
    }

    void init() { UserUtil::logoutMute(); }

    void loginStoresThenNotifiesCoverBeforeUserId() {
        auto* user = testsupport::session();
        QStringList seen;
        QObject scope; // the observers end with the test, whatever its outcome
        // Observers of userId must already find the new cover and the stored token.
        connect(user, &UserUtil::coverChanged, &scope, [&] { seen << "cover:" + user->cover(); });
        connect(user, &UserUtil::userIdChanged, &scope, [&] {
            seen << "user:" + user->userId() + ":" + user->cover() + ":" +
                        SharedUtil::getString(SharedKey::token, QString());
        });
        UserUtil::login(QStringLiteral("u7"), QStringLiteral("c.png"), QStringLiteral("tok"));
        QCOMPARE(seen, QStringList({QStringLiteral("cover:c.png"), QStringLiteral("user:u7:c.png:tok")}));
        QVERIFY(UserUtil::isLogin());
        QCOMPARE(SharedUtil::getString(SharedKey::userId, QString()), QStringLiteral("u7"));

        seen.clear();
        UserUtil::logoutMute();
        // userId goes first, so its observers still see the old cover, but the stores are already empty.
        QCOMPARE(seen, QStringList({QStringLiteral("user::c.png:"), QStringLiteral("cover:")}));
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::userId));
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::cover));
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token));
    }

    void equalValuesNotifyNobody() {
        auto* user = testsupport::session();
        UserUtil::login(QStringLiteral("u1"), QStringLiteral("c"), QStringLiteral("t"));
        QSignalSpy userSpy(user, &UserUtil::userIdChanged);
        QSignalSpy coverSpy(user, &UserUtil::coverChanged);
        UserUtil::login(QStringLiteral("u1"), QStringLiteral("c"), QStringLiteral("t2"));
        QCOMPARE(userSpy.count(), 0);
        QCOMPARE(coverSpy.count(), 0);
        // The new token is taken all the same.
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("t2"));
    }

    void loginWithoutUserIdStaysSignedOut() {
        UserUtil::login(QString(), QStringLiteral("c"), QStringLiteral("t"));
        QVERIFY(!UserUtil::isLogin());
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("t"));
    }

    void withoutKeychainTheSessionEndsWithTheRun() {
        UserUtil::login(QStringLiteral("u9"), QStringLiteral("a.png"), QStringLiteral("t"));
        QVERIFY(UserUtil::isLogin());
        SharedUtil::closeForTests();
        QCoro::waitFor(SharedUtil::open());
        UserUtil::reloadForTests();
        // The token could not be kept, so neither is the rest: signed out, not signed in without
        // a token. (With a keychain the session survives; see the keychain test.)
        QCOMPARE(testsupport::session()->userId(), QString());
        QCOMPARE(testsupport::session()->cover(), QString());
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token).has_value());
    }

    void logoutWaitsThenReturnsHomeAlone() {
        auto* navigator = testsupport::navigator();
        navigator->offAll(QStringLiteral("/tab/home"));
        navigator->push(QStringLiteral("/album?id=1"));
        navigator->push(QStringLiteral("/album?id=2"));
        UserUtil::login(QStringLiteral("u2"), QStringLiteral("c"), QStringLiteral("t"));

        QElapsedTimer clock;
        clock.start();
        auto task = UserUtil::logout();
        QVERIFY(UserUtil::isLogin()); // nothing happens before the pause is over
        QCoro::waitFor(std::move(task));
        // The pause's timer is precise: it never ends early, however busy the machine.
        QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!UserUtil::isLogin());
        QCOMPARE(navigator->names(), QStringList{QStringLiteral("/tab/home")});
        QVERIFY(!navigator->back());
    }

    // The views' UserUtil is the registered session, not one the QML engine makes for itself.
    void viewsSeeTheRegisteredSession() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nimport Tavelo.Account\nQtObject { property string user: UserUtil.userId }",
            QUrl(QStringLiteral("qrc:/sessiontest/Probe.qml")));
        UserUtil::login(QStringLiteral("u3"), QStringLiteral("c"), QStringLiteral("t"));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        QCOMPARE(probe->property("user").toString(), QStringLiteral("u3"));
        UserUtil::logoutMute();
        QCOMPARE(probe->property("user").toString(), QString());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
