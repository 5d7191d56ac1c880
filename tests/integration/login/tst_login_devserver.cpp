// The sign-in controller against the stand-in service's login socket over TLS: the script a
// phone would drive (code, scan, token), broken frames that must change nothing (users and
// tokens out of shape among them), a socket that breaks, one that sends more than any message
// needs or never answers its upgrade, a dialog that closes, and the heartbeat.

#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "account/login/LoginController.h"
#include "base/HostConfig.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

class LoginDevserverTest : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void scanThenConfirmSignsIn();
    void tokenWithoutScanLeavesSignedOut();
    void brokenFramesChangeNothing_data();
    void brokenFramesChangeNothing();
    void typesAndContents_data();
    void typesAndContents();
    void droppedSocketThenRefresh_data();
    void droppedSocketThenRefresh();
    void hostileSocketEndsInErrorThenRefresh_data();
    void hostileSocketEndsInErrorThenRefresh();
    void closingEndsSocketAndHeartbeat();
    void heartbeatKeepsTickingWithoutChannel();
    void untrustedServerIsAnError();

private:
    std::unique_ptr<LoginController> _open(std::chrono::milliseconds heartbeat = 50s,
                                           std::chrono::milliseconds opening = 15s);
    // Waits for the first code of the newest socket; returns the socket's id.
    qint64 _waitForCode(LoginController& controller);
    void _act(const QJsonObject& command);
    QJsonArray _sockets();
    int _pingsSeen();

    DevServerProcess _server;
};

void LoginDevserverTest::initTestCase() {
    QVERIFY2(_server.start(), qPrintable(_server.errorString()));
    qputenv("TAVELO_API_HOST", _server.hostPort().toUtf8());
    qputenv("TAVELO_CA_FILE", _server.caPath().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("tavelo-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("login"));
    QVERIFY(QCoro::waitFor(SharedUtil::open()));
}

void LoginDevserverTest::cleanupTestCase() {
    _server.stop();
}

void LoginDevserverTest::init() {
    UserUtil::logoutMute();
    _server.control("DELETE", QStringLiteral("log"));
}

void LoginDevserverTest::cleanup() {
    // No socket of a test outlives it.
    QTRY_COMPARE(_sockets().size(), 0);
}

std::unique_ptr<LoginController> LoginDevserverTest::_open(std::chrono::milliseconds heartbeat,
                                                           std::chrono::milliseconds opening) {
    auto controller =
        std::make_unique<LoginController>(HostConfig::socketUrl(QStringLiteral("/wss")), heartbeat, opening);
    controller->onInit();
    return controller;
}

qint64 LoginDevserverTest::_waitForCode(LoginController& controller) {
    if (!QTest::qWaitFor([&] { return controller.status() == BaseController::Status::Content; }, 10000))
        return -1;
    const QJsonArray sockets = _sockets();
    return sockets.isEmpty() ? -1 : sockets.last().toObject().value(QStringLiteral("id")).toInteger();
}

void LoginDevserverTest::_act(const QJsonObject& command) {
    int status = 0;
    const QJsonObject reply = _server.control("POST", QStringLiteral("login"), command, &status);
    QVERIFY2(status == 200 && reply.value(QStringLiteral("ok")).toBool(),
             qPrintable(reply.value(QStringLiteral("error")).toString()));
}

QJsonArray LoginDevserverTest::_sockets() {
    return _server.control("GET", QStringLiteral("login")).value(QStringLiteral("sockets")).toArray();
}

int LoginDevserverTest::_pingsSeen() {
    int pings = 0;
    const QJsonArray entries =
        _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
    for (const QJsonValue& entry : entries) {
        const QJsonObject e = entry.toObject();
        if (e.value(QStringLiteral("method")).toString() == QLatin1String("WS") &&
            e.value(QStringLiteral("body")).toString() == QLatin1String("ping"))
            ++pings;
    }
    return pings;
}

void LoginDevserverTest::scanThenConfirmSignsIn() {
    auto controller = _open();
    QCOMPARE(controller->status(), BaseController::Status::Loading);
    const qint64 socket = _waitForCode(*controller);
    QVERIFY(socket > 0);
    const QString code = _sockets().last().toObject().value(QStringLiteral("code")).toString();
    QVERIFY(code.startsWith(QLatin1String("tavelo-login:")));
    QCOMPARE(controller->value(), code);
    QCOMPARE(controller->step(), 0);

    _act({{QStringLiteral("action"), QStringLiteral("scan")},
          {QStringLiteral("user"), QStringLiteral("9002")}});
    QTRY_COMPARE(controller->step(), 1);
    QVERIFY(controller->scannedUser());
    QCOMPARE(controller->scannedUser()->id, QStringLiteral("9002"));
    QCOMPARE(controller->value(), controller->scannedUser()->photos);
    QVERIFY(!UserUtil::isLogin());

    QSignalSpy signedIn(controller.get(), &LoginController::signedIn);
    _act({{QStringLiteral("action"), QStringLiteral("confirm")}});
    QTRY_COMPARE(signedIn.size(), 1);
    QCOMPARE(testsupport::session()->userId(), QStringLiteral("9002"));
    QCOMPARE(testsupport::session()->cover(), controller->scannedUser()->photos);
    // The token is one the service issued to this user: a user-only operation accepts it.
    const std::optional<QString> token = SharedUtil::getStringNullable(SharedKey::token);
    QVERIFY(token && !token->isEmpty());
    const QJsonObject info =
        _server.call(QStringLiteral("/Pcuser/getUserInfo"), {}, *token, QStringLiteral("9002"));
    QCOMPARE(info.value(QStringLiteral("errorCode")).toString(), QStringLiteral("0"));
    controller->onClose();
}

void LoginDevserverTest::tokenWithoutScanLeavesSignedOut() {
    auto controller = _open();
    QVERIFY(_waitForCode(*controller) > 0);
    QSignalSpy signedIn(controller.get(), &LoginController::signedIn);
    _act({{QStringLiteral("action"), QStringLiteral("confirm")},
          {QStringLiteral("user"), QStringLiteral("9001")}});
    QTRY_COMPARE(signedIn.size(), 1);
    // Nobody said who scanned: the token is kept, but nobody is signed in.
    QVERIFY(!UserUtil::isLogin());
    QVERIFY(SharedUtil::getStringNullable(SharedKey::token).has_value());
    QCOMPARE(testsupport::session()->cover(), QString());
}

void LoginDevserverTest::brokenFramesChangeNothing_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("pong") << QStringLiteral("pong");
    QTest::newRow("not JSON") << QStringLiteral("{type: 0");
    QTest::newRow("not an object") << QStringLiteral("[0, \"x\"]");
    QTest::newRow("type missing") << QStringLiteral("{\"content\": \"x\"}");
    QTest::newRow("type a text") << QStringLiteral("{\"type\": \"0\", \"content\": \"x\"}");
    QTest::newRow("code a number") << QStringLiteral("{\"type\": 0, \"content\": 5}");
    QTest::newRow("code an object") << QStringLiteral("{\"type\": 0, \"content\": {}}");
    QTest::newRow("scan without user") << QStringLiteral("{\"type\": 1, \"content\": \"9001\"}");
    QTest::newRow("scan, user without photos")
        << QStringLiteral("{\"type\": 1, \"content\": {\"id\": \"1\", \"name\": \"n\"}}");
    QTest::newRow("scan, id a number")
        << QStringLiteral("{\"type\": 1, \"content\": {\"id\": 1, \"name\": \"n\", \"photos\": \"p\"}}");
    QTest::newRow("token a number") << QStringLiteral("{\"type\": 2, \"content\": 12345}");
    QTest::newRow("token null") << QStringLiteral("{\"type\": 2, \"content\": null}");

    // Fields that would be stored or drawn, out of shape: dropped before anything keeps them.
    const auto scan = [](const QString& id, const QString& name, const QString& photos) {
        return QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{"type", 1},
                            {"content", QJsonObject{{"id", id}, {"name", name}, {"photos", photos}}}})
                .toJson(QJsonDocument::Compact));
    };
    const auto token = [](const QString& text) {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{"type", 2}, {"content", text}}).toJson(QJsonDocument::Compact));
    };
    const QString photos = QStringLiteral("https://127.0.0.1/img/user.jpg");
    QTest::newRow("scan, id not a number") << scan(QStringLiteral("12a"), QStringLiteral("n"), photos);
    QTest::newRow("scan, id empty") << scan(QString(), QStringLiteral("n"), photos);
    QTest::newRow("scan, id of 21 digits")
        << scan(QString(21, QLatin1Char('7')), QStringLiteral("n"), photos);
    QTest::newRow("scan, id of 60,000 digits")
        << scan(QString(60000, QLatin1Char('7')), QStringLiteral("n"), photos);
    QTest::newRow("scan, id with a control character")
        << scan(QStringLiteral("90\u000701"), QStringLiteral("n"), photos);
    QTest::newRow("scan, name with a line break")
        << scan(QStringLiteral("9001"), QStringLiteral("a\nb"), photos);
    QTest::newRow("scan, name of 10,000 characters")
        << scan(QStringLiteral("9001"), QString(10000, QChar(0xE264)), photos);
    QTest::newRow("scan, avatar address with a line break")
        << scan(QStringLiteral("9001"), QStringLiteral("n"), photos + QStringLiteral("\r\nx=1"));
    QTest::newRow("scan, name with a lone surrogate")
        << scan(QStringLiteral("9001"), QString(QChar(0xD800)), photos);
    QTest::newRow("token empty") << token(QString());
    QTest::newRow("token with a line break") << token(QStringLiteral("abc\n[General]\nx=1"));
    QTest::newRow("token with a space") << token(QStringLiteral("abc def"));
    QTest::newRow("token of 5,000 characters") << token(QString(5000, QLatin1Char('t')));
}

void LoginDevserverTest::brokenFramesChangeNothing() {
    QFETCH(QString, frame);
    auto controller = _open();
    QVERIFY(_waitForCode(*controller) > 0);
    _act({{QStringLiteral("action"), QStringLiteral("scan")}});
    QTRY_COMPARE(controller->step(), 1);
    const QString value = controller->value();
    const std::optional<UserBo> user = controller->scannedUser();
    QSignalSpy states(controller.get(), &BaseController::pageStateChanged);
    QSignalSpy signedIn(controller.get(), &LoginController::signedIn);

    _act({{QStringLiteral("action"), QStringLiteral("send")}, {QStringLiteral("text"), frame}});
    // A frame sent after it arrives after it: once that one is seen, the broken one was handled.
    _act({{QStringLiteral("action"), QStringLiteral("send")},
          {QStringLiteral("text"), QStringLiteral("{\"type\": 7}")}});
    QTRY_COMPARE(states.size(), 1);
    QCOMPARE(controller->status(), BaseController::Status::Content);
    QCOMPARE(controller->value(), value);
    QCOMPARE(controller->step(), 1);
    QCOMPARE(controller->scannedUser(), user);
    QCOMPARE(signedIn.size(), 0);
    QVERIFY(controller->hasChannel());
    QCOMPARE(_sockets().size(), 1);
    controller->onClose();
}

void LoginDevserverTest::typesAndContents_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("value"); // "=" : unchanged
    QTest::newRow("null code: the empty text")
        << QStringLiteral("{\"type\": 0, \"content\": null}") << 0 << QString();
    QTest::newRow("new code after a scan")
        << QStringLiteral("{\"type\": 0, \"content\": \"second\"}") << 0 << QStringLiteral("second");
    QTest::newRow("fractional type truncates")
        << QStringLiteral("{\"type\": 0.9, \"content\": \"t\"}") << 0 << QStringLiteral("t");
    QTest::newRow("type 3: state only")
        << QStringLiteral("{\"type\": 3, \"content\": \"x\"}") << 1 << QStringLiteral("=");
    QTest::newRow("negative type") << QStringLiteral("{\"type\": -1}") << 1 << QStringLiteral("=");
}

void LoginDevserverTest::typesAndContents() {
    QFETCH(QString, frame);
    QFETCH(int, step);
    QFETCH(QString, value);
    auto controller = _open();
    QVERIFY(_waitForCode(*controller) > 0);
    _act({{QStringLiteral("action"), QStringLiteral("scan")}});
    QTRY_COMPARE(controller->step(), 1);
    const QString before = controller->value();
    const std::optional<UserBo> user = controller->scannedUser();
    QSignalSpy states(controller.get(), &BaseController::pageStateChanged);
    _act({{QStringLiteral("action"), QStringLiteral("send")}, {QStringLiteral("text"), frame}});
    QTRY_COMPARE(states.size(), 1);
    QCOMPARE(controller->status(), BaseController::Status::Content);
    QCOMPARE(controller->step(), step);
    QCOMPARE(controller->value(), value == QLatin1String("=") ? before : value);
    // The scanned user stays until another scan replaces it.
    QCOMPARE(controller->scannedUser(), user);
    controller->onClose();
}

void LoginDevserverTest::droppedSocketThenRefresh_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("connection cut") << QStringLiteral("drop");
    QTest::newRow("closed by the service") << QStringLiteral("close");
}

void LoginDevserverTest::droppedSocketThenRefresh() {
    QFETCH(QString, action);
    auto controller = _open();
    QVERIFY(_waitForCode(*controller) > 0);
    const QString firstCode = controller->value();
    _act({{QStringLiteral("action"), action}});
    QTRY_COMPARE(controller->status(), BaseController::Status::Error);
    QVERIFY(!controller->hasChannel());
    // No reconnection by itself.
    QTest::qWait(300);
    QCOMPARE(_sockets().size(), 0);
    QCOMPARE(controller->status(), BaseController::Status::Error);

    // The refresh button.
    controller->connect();
    QCOMPARE(controller->status(), BaseController::Status::Loading);
    QVERIFY(_waitForCode(*controller) > 0);
    QVERIFY(controller->value() != firstCode);
    QCOMPARE(_sockets().size(), 1);
    controller->onClose();
}

void LoginDevserverTest::hostileSocketEndsInErrorThenRefresh_data() {
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("ends"); // false: the message is one the dialog takes
    const auto fault = [](const char* kind, QJsonObject extra = {}) {
        extra.insert(QStringLiteral("path"), QStringLiteral("/wss"));
        extra.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
        return extra;
    };
    QTest::newRow("one frame of 1 MB") << fault("bigFrame", {{"bytes", 1 << 20}}) << true;
    QTest::newRow("a message of 1 MB in frames of 16 KB")
        << fault("bigFrame", {{"bytes", 1 << 20}, {"frameBytes", 16 << 10}}) << true;
    QTest::newRow("a message of 60 KB is still taken") << fault("bigFrame", {{"bytes", 60000}}) << false;
    QTest::newRow("a message of 60 KB in frames of 16 KB is still taken")
        << fault("bigFrame", {{"bytes", 60000}, {"frameBytes", 16 << 10}}) << false;
    QTest::newRow("the upgrade never answered") << fault("silent") << true;
}

void LoginDevserverTest::hostileSocketEndsInErrorThenRefresh() {
    QFETCH(QJsonObject, fault);
    QFETCH(bool, ends);
    int status = 0;
    _server.control("POST", QStringLiteral("faults"), fault, &status);
    QCOMPARE(status, 200);
    auto controller = _open(50s, 500ms);
    if (ends) {
        QTRY_COMPARE_WITH_TIMEOUT(controller->status(), BaseController::Status::Error, 10000);
        QVERIFY(!controller->hasChannel());
        // Nothing of the message was taken.
        QVERIFY(controller->value().size() < 1000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().size() > 50000, 10000);
        QCOMPARE(controller->status(), BaseController::Status::Content);
        QVERIFY(controller->hasChannel());
    }
    // The fault was used up: the refresh button brings a code.
    controller->connect();
    QVERIFY(_waitForCode(*controller) > 0);
    QVERIFY(controller->value().startsWith(QLatin1String("tavelo-login:")));
    controller->onClose();
}

void LoginDevserverTest::closingEndsSocketAndHeartbeat() {
    auto controller = _open();
    QVERIFY(_waitForCode(*controller) > 0);
    QVERIFY(controller->heartbeatActive());
    QCOMPARE(_sockets().size(), 1);
    controller->onClose();
    QVERIFY(!controller->heartbeatActive());
    QVERIFY(!controller->hasChannel());
    QTRY_COMPARE(_sockets().size(), 0);
    // Closing is not a failure to show.
    QCOMPARE(controller->status(), BaseController::Status::Content);

    // Opening again connects anew, with a fresh code.
    auto again = _open();
    QVERIFY(_waitForCode(*again) > 0);
    QVERIFY(again->value() != controller->value());
    again->onClose();
}

void LoginDevserverTest::heartbeatKeepsTickingWithoutChannel() {
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto controller = _open(150ms);
    QVERIFY(_waitForCode(*controller) > 0);
    // No ping before the first interval has passed (a slow run, under the sanitizers, may be past it).
    if (sinceOpen.elapsed() < 150)
        QCOMPARE(_pingsSeen(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(_pingsSeen() >= 2, 5000);
    // "pong" answers come back and change nothing.
    QCOMPARE(controller->status(), BaseController::Status::Content);

    _act({{QStringLiteral("action"), QStringLiteral("drop")}});
    QTRY_COMPARE(controller->status(), BaseController::Status::Error);
    const int pings = _pingsSeen();
    QTest::qWait(500);
    QVERIFY(controller->heartbeatActive());
    QCOMPARE(_pingsSeen(), pings);
    controller->onClose();
    QVERIFY(!controller->heartbeatActive());
}

void LoginDevserverTest::untrustedServerIsAnError() {
    // Without the service's authority the certificate is not trusted: no code, an error.
    const QByteArray ca = qgetenv("TAVELO_CA_FILE");
    qunsetenv("TAVELO_CA_FILE");
    auto controller = _open();
    QTRY_COMPARE_WITH_TIMEOUT(controller->status(), BaseController::Status::Error, 10000);
    qputenv("TAVELO_CA_FILE", ca);
    QCOMPARE(_sockets().size(), 0);
    controller->onClose();
}

TAVELO_TEST_GUILESS_MAIN(LoginDevserverTest)
#include "tst_login_devserver.moc"
