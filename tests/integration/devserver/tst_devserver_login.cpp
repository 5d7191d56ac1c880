// The login socket at "/wss" from a real WebSocket client: a fresh code on opening, the
// heartbeat, the script that the control API drives (code, scan, confirm, raw text, close),
// and the automatic sign-in.

#include "DevServerTestSupport.h"
#include "JsonFormCheck.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QWebSocket>

using namespace devtest;

// Opens a wss connection to /wss as soon as it is built and keeps every text message in arrival
// order. It does not wait for the connection; callers call next() first, which waits for the
// opening code.
class LoginClient {
public:
    LoginClient(quint16 port, const QString& caPath) {
        socket.setSslConfiguration(trusting(caPath));
        // The lambda holds this, so the object must stay where it was built. The QWebSocket member
        // already makes the class non-copyable.
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { messages << text; });
        socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/wss").arg(port)));
    }

    // The next message, decoded; an empty object when none came in time.
    QJsonObject next(int timeoutMs = 5000) {
        if (!QTest::qWaitFor([this] { return !messages.isEmpty(); }, timeoutMs))
            return {};
        // Text that is not a JSON object also yields an empty object, so callers cannot tell it
        // apart from a timeout.
        return QJsonDocument::fromJson(messages.takeFirst().toUtf8()).object();
    }

    // The socket and raw list are public so tests can send frames and read plain replies such as
    // pong, which are not JSON.
    QWebSocket socket;
    QStringList messages;
};

class DevServerLoginTest : public QObject {
    Q_OBJECT

    Harness h;
    QNetworkAccessManager network;

    // Drives the login script in process through the server object rather than over HTTP. The
    // error is always captured locally, so passing no pointer is allowed.
    bool act(const QJsonObject& command, QString* error = nullptr) {
        QString e;
        const bool ok = h.server->login().act(command, &e);
        if (error)
            *error = e;
        return ok;
    }

private slots:
    void initTestCase() { QVERIFY(h.start()); }

    void aNewSocketGetsAFreshCode() {
        LoginClient a(h.server->port(), h.server->caPath());
        LoginClient b(h.server->port(), h.server->caPath());
        const QJsonObject first = a.next();
        const QJsonObject second = b.next();
        // Two sockets opened together must get different codes. Type 0 is the code message, and
        // its content is at least 16 characters long.
        QCOMPARE(first.value(QStringLiteral("type")), QJsonValue(0));
        QVERIFY(first.value(QStringLiteral("content")).toString().size() >= 16);
        QVERIFY(first.value(QStringLiteral("content")) != second.value(QStringLiteral("content")));
    }

    void pingIsAnsweredPong() {
        LoginClient client(h.server->port(), h.server->caPath());
        // The opening code is consumed first so it is not mistaken for the answer to ping.
        QVERIFY(!client.next().isEmpty());
        client.socket.sendTextMessage(QStringLiteral("ping"));
        QVERIFY(QTest::qWaitFor([&] { return !client.messages.isEmpty(); }, 5000));
        // pong is plain text, so it is read from the raw list instead of through next().
        QCOMPARE(client.messages.takeFirst(), QStringLiteral("pong"));
        // Heartbeats reach the request log, so a test can count them.
        bool logged = false;
        for (const QJsonValue& entry : h.server->log().toJson(0))
            logged |= entry.toObject().value(QStringLiteral("body")).toString() == QLatin1String("ping");
        QVERIFY(logged);
    }

    void scanThenConfirmSignsTheUserIn() {
        LoginClient client(h.server->port(), h.server->caPath());
        QVERIFY(!client.next().isEmpty());
        // Scanning as user 9002 must push a type 1 message whose content is that user's object.
        QVERIFY(act({{"action", "scan"}, {"user", "9002"}}));
        const QJsonObject scanned = client.next();
        QCOMPARE(scanned.value(QStringLiteral("type")), QJsonValue(1));
        // An empty string from the form check means the content matched the user shape.
        QCOMPARE(formcheck::object(scanned, "content", formcheck::user), QString());
        QCOMPARE(scanned.value(QStringLiteral("content")).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("9002"));

        // confirm names no user; it completes the scan made just before.
        QVERIFY(act({{"action", "confirm"}}));
        const QJsonObject confirmed = client.next();
        QCOMPARE(confirmed.value(QStringLiteral("type")), QJsonValue(2));
        const QString token = confirmed.value(QStringLiteral("content")).toString();
        QVERIFY(token.size() >= 32);

        // The token is a real session of the user who scanned.
        const QJsonObject info =
            call(network, h.base(), h.server->caPath(), QStringLiteral("/Pcuser/getUserInfo"), {}, token,
                 QStringLiteral("9002"))
                .json();
        QCOMPARE(formcheck::success(info), QString());
        QCOMPARE(info.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("9002"));
    }

    // expected holds one of three things. The marker "type 0 text" means a freshly generated code.
    // Text that parses as a JSON object is compared as JSON, so key order does not matter.
    // Anything else must match exactly.
    void scriptSteps_data() {
        QTest::addColumn<QJsonObject>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new code") << QJsonObject{{"action", "code"}} << R"(type 0 text)";
        QTest::newRow("given code") << QJsonObject{{"action", "code"}, {"content", "abc"}}
                                    << R"({"content":"abc","type":0})";
        // An explicit null content is sent as null, not replaced by a generated code.
        QTest::newRow("null code") << QJsonObject{{"action", "code"}, {"content", QJsonValue::Null}}
                                   << R"({"content":null,"type":0})";
        // send passes its text through unchanged even when it is not JSON.
        QTest::newRow("raw text") << QJsonObject{{"action", "send"}, {"text", "{not json"}} << "{not json";
        QTest::newRow("unknown type")
            << QJsonObject{{"action", "send"}, {"text", R"({"type":3,"content":1})"}}
            << R"({"type":3,"content":1})";
    }

    void scriptSteps() {
        QFETCH(QJsonObject, command);
        QFETCH(QString, expected);
        LoginClient client(h.server->port(), h.server->caPath());
        const QString firstCode = client.next().value(QStringLiteral("content")).toString();
        QVERIFY(!firstCode.isEmpty());
        QVERIFY(act(command));
        QVERIFY(QTest::qWaitFor([&] { return !client.messages.isEmpty(); }, 5000));
        const QString message = client.messages.takeFirst();
        if (expected == QLatin1String("type 0 text")) {
            const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
            QCOMPARE(object.value(QStringLiteral("type")), QJsonValue(0));
            QVERIFY(object.value(QStringLiteral("content")).isString());
            // A new code must differ from the one sent when the socket opened.
            QVERIFY(object.value(QStringLiteral("content")).toString() != firstCode);
        } else if (expected.startsWith(QLatin1Char('{')) &&
                   QJsonDocument::fromJson(expected.toUtf8()).isObject()) {
            QCOMPARE(QJsonDocument::fromJson(message.toUtf8()), QJsonDocument::fromJson(expected.toUtf8()));
        } else {
            QCOMPARE(message, expected);
        }
        // None of these steps may close the socket.
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }

    void closeEndsTheSocket() {
        LoginClient client(h.server->port(), h.server->caPath());
        QVERIFY(!client.next().isEmpty());
        QVERIFY(act({{"action", "close"}}));
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        // Once the socket is gone, the open count must reach zero, and a later scan must fail with
        // an error because no socket is left to act on.
        QTRY_COMPARE(h.server->login().openCount(), 0);
        QString error;
        QVERIFY(!act({{"action", "scan"}}, &error));
        QVERIFY(!error.isEmpty());
    }

    void aFaultOnTheSocketPathRefusesTheSocket() {
        Fault fault;
        QString error;
        // The upgrade request to /wss is answered 503 instead of switching protocols, so the
        // client never connects. The one-second wait keeps this quick.
        QVERIFY(Fault::fromJson({{"path", "/wss"}, {"kind", "status"}, {"status", 503}}, &fault, &error));
        h.server->faults().add(fault);
        LoginClient refused(h.server->port(), h.server->caPath());
        QVERIFY(refused.next(1000).isEmpty());
        QVERIFY(refused.socket.state() != QAbstractSocket::ConnectedState);

        // Used up: the next socket opens and gets its code; both attempts are in the log.
        LoginClient accepted(h.server->port(), h.server->caPath());
        QCOMPARE(accepted.next().value(QStringLiteral("type")), QJsonValue(0));
        int attempts = 0;
        for (const QJsonValue& entry : h.server->log().toJson(0)) {
            const QJsonObject e = entry.toObject();
            // The comparison adds 1 for each GET of /wss in the log.
            attempts += e.value(QStringLiteral("method")) == QJsonValue(QStringLiteral("GET")) &&
                        e.value(QStringLiteral("path")) == QJsonValue(QStringLiteral("/wss"));
        }
        // At least two, not exactly two, because the log is shared with earlier tests that also
        // opened /wss.
        QVERIFY(attempts >= 2);
    }

    void oversizedMessagesEndTheSocket() {
        LoginClient client(h.server->port(), h.server->caPath());
        QVERIFY(!client.next().isEmpty());
        // A single 200 KiB text frame must make the server close the socket with the too-much-data
        // close code.
        client.socket.sendTextMessage(QString(200 * 1024, QLatin1Char('x')));
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(client.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    }

    void badScriptsAreRefused() {
        LoginClient client(h.server->port(), h.server->caPath());
        QVERIFY(!client.next().isEmpty());
        QString error;
        // In turn: an unknown action, an unknown user (whose name must appear in the error), send
        // without text, and a socket id that is not open. All are refused, and the 200 ms wait
        // confirms none of them reached the client.
        QVERIFY(!act({{"action", "dance"}}, &error));
        QVERIFY(!act({{"action", "scan"}, {"user", "nobody"}}, &error));
        QVERIFY(error.contains(QLatin1String("nobody")));
        QVERIFY(!act({{"action", "send"}}, &error));
        QVERIFY(!act({{"action", "scan"}, {"socket", 987654}}, &error));
        QVERIFY(!QTest::qWaitFor([&] { return !client.messages.isEmpty(); }, 200));
    }

    void autoLoginScansAndConfirms() {
        // A second harness with its own options, separate from h. Once the code is sent, scan and
        // confirm arrive without any act() call.
        Harness automatic;
        DevServerOptions options;
        options.autoLoginMs = 50;
        options.autoLoginUser = QStringLiteral("9003");
        QVERIFY(automatic.start(options));
        LoginClient client(automatic.server->port(), automatic.server->caPath());
        QCOMPARE(client.next().value(QStringLiteral("type")), QJsonValue(0));
        const QJsonObject scanned = client.next();
        QCOMPARE(scanned.value(QStringLiteral("type")), QJsonValue(1));
        QCOMPARE(scanned.value(QStringLiteral("content")).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("9003"));
        const QJsonObject confirmed = client.next();
        QCOMPARE(confirmed.value(QStringLiteral("type")), QJsonValue(2));
        // The users store must map the confirmed token back to 9003.
        QCOMPARE(
            automatic.server->users().userForToken(confirmed.value(QStringLiteral("content")).toString()),
            QStringLiteral("9003"));
    }
};

QTEST_GUILESS_MAIN(DevServerLoginTest)
#include "tst_devserver_login.moc"
