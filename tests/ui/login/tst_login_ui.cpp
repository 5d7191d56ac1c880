// The sign-in dialog as drawn, against the stand-in service's login socket.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "account/login/LoginController.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "root/Pages.h"
#include "root/SignInDialog.h"
#include "shell/CodeBox.h"
#include "shell/TaveloPage.h"

#include <QJsonArray>
#include <QProcess>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>

namespace {

// What zbarimg reads in the picture, or nothing when it finds no code (or is not there).
std::optional<QString> decodeQr(const QImage& image) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (program.isEmpty())
        return std::nullopt;
    const QString path = AppScene::outputDir() + QStringLiteral("/login-decode.png");
    image.save(path);
    QProcess zbar;
    zbar.start(program, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    zbar.waitForFinished(10000);
    const QString text = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    if (zbar.exitCode() != 0 || text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

class TestLoginUi : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private:
    DevServerProcess _server;

    QJsonArray sockets() {
        return _server.control("GET", QStringLiteral("login")).value(QStringLiteral("sockets")).toArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty());
    }

    void signInAsDrawn() {
        UserUtil::logoutMute();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        AppScene scene;
        QVERIFY(scene.start(pages()));
        kit::ServiceRegistry::current().put<SignInDoor>(std::make_unique<SignInDialog>());

        // Me while signed out asks for the sign-in.
        QCoro::Task<> opening = TaveloPage::tabMe.to();
        QTRY_VERIFY(scene.find(QStringLiteral("codeImage")) &&
                    scene.find(QStringLiteral("codeImage"))->isVisible());
        auto* box = qobject_cast<CodeBox*>(scene.find(QStringLiteral("codeImage")));
        QVERIFY(box);
        auto* controller = kit::ServiceRegistry::current().find<LoginController>();
        QVERIFY(controller);
        const QString code = sockets().last().toObject().value(QStringLiteral("code")).toString();
        QCOMPARE(box->value(), code);
        QTest::qWait(400); // the fade-in
        const QRectF boxRect = scene.sceneRect(scene.find(QStringLiteral("codeBox")));

        // Unticked: blurred beyond reading.
        QVERIFY(box->blurred());
        QImage blurred = scene.grab().copy(boxRect.toAlignedRect().adjusted(-20, -20, 20, 20));
        scene.save(QStringLiteral("login-blurred"));
        QVERIFY(!decodeQr(blurred).has_value());
        const int renders = box->renderCount();
        QTest::qWait(200);
        // Frames do not redo the blur.
        QCOMPARE(box->renderCount(), renders);

        // Ticked: sharp, and what a phone reads is the service's code.
        scene.click(scene.find(QStringLiteral("agreeBox")));
        QTRY_VERIFY(controller->agreed());
        QTRY_VERIFY(!box->blurred());
        QTest::qWait(100);
        const QImage sharp = scene.grab().copy(boxRect.toAlignedRect().adjusted(-20, -20, 20, 20));
        scene.save(QStringLiteral("login-sharp"));
        QCOMPARE(decodeQr(sharp), std::optional<QString>(code));

        // Scanned: the scanning user's picture in the box.
        _server.control("POST", QStringLiteral("login"), {{"action", "scan"}, {"user", "9001"}});
        QTRY_COMPARE(controller->step(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(box->pictureReady(), 10000);
        QTest::qWait(100);
        scene.save(QStringLiteral("login-scanned"));

        // Confirmed: signed in, the dialog closes, the Me page opens and the rail shows the avatar.
        _server.control("POST", QStringLiteral("login"), {{"action", "confirm"}});
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 0);
        QCOMPARE(testsupport::session()->userId(), QStringLiteral("9001"));
        QTRY_COMPARE(testsupport::navigator()->currentPath(), QStringLiteral("/tab/me"));
        QTRY_VERIFY(!kit::ServiceRegistry::current().find<LoginController>());
        QTRY_COMPARE(sockets().size(), 0);
        QTest::qWait(500);
        scene.save(QStringLiteral("login-signed-in"));
    }

    // A sign-in closes its own dialog wherever it is among the open ones: a message that opened
    // above it stays, unanswered.
    void signInClosesItsOwnDialogUnderAMessage() {
        UserUtil::logoutMute();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        kit::ServiceRegistry::current().put<SignInDoor>(std::make_unique<SignInDialog>());
        QCoro::Task<> opening = UiDoors::current().login();
        QTRY_VERIFY(kit::ServiceRegistry::current().find<LoginController>());
        auto* controller = kit::ServiceRegistry::current().find<LoginController>();
        QTRY_COMPARE(sockets().size(), 1);
        std::optional<QVariant> answer;
        auto show = [&answer]() -> QCoro::Task<> {
            answer = co_await GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("system_error")));
        };
        QCoro::Task<> message = show();
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 2);

        _server.control("POST", QStringLiteral("login"), {{"action", "scan"}, {"user", "9001"}});
        QTRY_COMPARE(controller->step(), 1);
        _server.control("POST", QStringLiteral("login"), {{"action", "confirm"}});
        QTRY_COMPARE(testsupport::session()->userId(), QStringLiteral("9001"));
        QTRY_VERIFY(!kit::ServiceRegistry::current().find<LoginController>());
        QTRY_VERIFY(scene.findVisible(QStringLiteral("codeBox")).isEmpty());
        QCOMPARE(testsupport::navigator()->dialogCount(), 1);
        QVERIFY(!answer.has_value());
        QVERIFY(!scene.findVisible(QStringLiteral("dialogContent")).isEmpty());
        scene.save(QStringLiteral("login-closed-under-message"));
        QTest::keyClick(&scene.view(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(testsupport::navigator()->dialogCount(), 0);
    }

    void reopenedDialogStartsUnticked() {
        UserUtil::logoutMute();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        kit::ServiceRegistry::current().put<SignInDoor>(std::make_unique<SignInDialog>());
        for (int round = 0; round < 2; ++round) {
            QCoro::Task<> opening = UiDoors::current().login();
            QTRY_VERIFY(kit::ServiceRegistry::current().find<LoginController>());
            auto* controller = kit::ServiceRegistry::current().find<LoginController>();
            QVERIFY(!controller->agreed());
            controller->setAgreed(true);
            QTRY_COMPARE(sockets().size(), 1);
            // A click beside the dialog closes it and its socket (inside the window's resizing edge).
            QTest::qWait(350);
            scene.click(QPointF(880 - 20, 670 - 20));
            QTRY_COMPARE(testsupport::navigator()->dialogCount(), 0);
            QTRY_COMPARE(sockets().size(), 0);
        }
    }
};

TAVELO_TEST_MAIN(TestLoginUi)
#include "tst_login_ui.moc"
