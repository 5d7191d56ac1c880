// The control API that tests steer the stand-in service with: its door (loopback, admin
// token), faults as the client meets them, the request log with bodies as sent, the version
// answer, the home page's modules, and reset.

#include "ControlApi.h"
#include "DevServerTestSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>

using namespace devtest;

Q_DECLARE_METATYPE(QJsonObject)

class DevServerControlTest : public QObject {
    Q_OBJECT

    Harness h;
    QNetworkAccessManager network;

    struct ControlResult {
        int status = 0;
        QJsonObject json;
    };

    ControlResult control(const QByteArray& method, const QString& name, const QJsonObject& body = {},
                          const QByteArray& authorization = QByteArray("use-the-right-one")) {
        RawClient client(h.server->port(), h.server->caPath());
        if (!client.waitEncrypted())
            return {};
        const QByteArray payload =
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        const QByteArray auth = authorization == "use-the-right-one"
                                    ? "Bearer " + h.server->adminToken().toLatin1()
                                    : authorization;
        QByteArray raw = method + " /__devserver/" + name.toLatin1() + " HTTP/1.1\r\nHost: x\r\n";
        if (!auth.isEmpty())
            raw += "Authorization: " + auth + "\r\n";
        raw += "Content-Length: " + QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
        client.send(raw);
        const auto response = client.read();
        if (!response)
            return {};
        return {response->status, QJsonDocument::fromJson(response->body).object()};
    }

    CallResult home() {
        return call(network, h.base(), h.server->caPath(), QStringLiteral("/home/homelist"));
    }

private slots:
    void initTestCase() { QVERIFY(h.start()); }
    void init() { QCOMPARE(control("POST", QStringLiteral("reset")).status, 200); }

    void theDoorNeedsTheToken_data() {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QByteArray() << 401;
        QTest::newRow("wrong") << QByteArray("Bearer 0000") << 401;
        QTest::newRow("token without scheme") << QByteArray("use-the-bare-token") << 401;
        QTest::newRow("right") << QByteArray("use-the-right-one") << 200;
    }

    void theDoorNeedsTheToken() {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        if (authorization == "use-the-bare-token")
            authorization = h.server->adminToken().toLatin1();
        const ControlResult result = control("GET", QStringLiteral("status"), {}, authorization);
        QCOMPARE(result.status, status);
        QCOMPARE(result.json.value(QStringLiteral("ok")).toBool(), status == 200);
    }

    void theDoorIsShutToOtherHosts() {
        ControlApi api(*h.server);
        HttpRequest request;
        request.method = "GET";
        request.path = QStringLiteral("/__devserver/status");
        request.headers.append({"Authorization", "Bearer " + h.server->adminToken().toLatin1()});
        QCOMPARE(api.handle(request, false).status, 403);
        QCOMPARE(api.handle(request, true).status, 200);
    }

    void faultsAsTheClientMeetsThem_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expect");
        auto f = [](const char* kind, QJsonObject extra = {}) {
            extra.insert(QStringLiteral("path"), QStringLiteral("/home/homelist"));
            extra.insert(QStringLiteral("kind"), QLatin1String(kind));
            return extra;
        };
        QTest::newRow("status 500") << f("status", {{"status", 500}}) << 500 << "no json";
        QTest::newRow("status 404") << f("status", {{"status", 404}}) << 404 << "no json";
        QTest::newRow("empty body") << f("empty") << 200 << "empty";
        QTest::newRow("malformed") << f("malformed") << 200 << "no json";
        QTest::newRow("mistyped") << f("mistyped") << 200 << "list not a list";
        QTest::newRow("error code with msg")
            << f("errorCode", {{"errorCode", "5"}, {"msg", "sara"}}) << 200 << "code 5 msg";
        QTest::newRow("error code without msg")
            << f("errorCode", {{"errorCode", "5"}}) << 200 << "code 5 no msg";
        QTest::newRow("error code as a number")
            << f("errorCode", {{"errorCode", 0}}) << 200 << "numeric code";
        QTest::newRow("logout mute") << f("logoutMute") << 200 << "logout mute";
        // Qt's network stack sends a request again when the connection closes before any
        // answer, so a client meets a dropped connection only when every attempt is dropped.
        QTest::newRow("dropped") << f("drop", {{"times", 0}}) << 0 << "dropped";
        QTest::newRow("trickled body")
            << f("trickle", {{"chunkBytes", 256}, {"intervalMs", 15}}) << 200 << "trickled";
        // The client's network stack refuses to follow a redirect from https to http.
        QTest::newRow("redirect to http") << f("redirect", {{"location", "http://127.0.0.1:9/home/homelist"}})
                                          << 302 << "insecure redirect";
        QTest::newRow("wildcard path")
            << QJsonObject{{"path", "/home/*"}, {"kind", "empty"}} << 200 << "empty";
    }

    void faultsAsTheClientMeetsThem() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, status);
        QFETCH(QString, expect);
        QCOMPARE(control("POST", QStringLiteral("faults"), fault).status, 200);
        QElapsedTimer clock;
        clock.start();
        const CallResult faulty = home();
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(faulty.status, status);
        const QJsonDocument doc = QJsonDocument::fromJson(faulty.body);
        const QJsonObject reply = doc.object();
        if (expect == QLatin1String("no json")) {
            QVERIFY(!doc.isObject());
        } else if (expect == QLatin1String("empty")) {
            QVERIFY(faulty.body.isEmpty());
        } else if (expect == QLatin1String("list not a list")) {
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
            QVERIFY(reply.contains(QStringLiteral("list")) && !reply.value(QStringLiteral("list")).isArray());
        } else if (expect.startsWith(QLatin1String("code 5"))) {
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("5")));
            QCOMPARE(reply.contains(QStringLiteral("msg")),
                     expect.endsWith(QLatin1String(" msg")) && !expect.contains(QLatin1String("no")));
            QVERIFY(!reply.contains(QStringLiteral("list")));
        } else if (expect == QLatin1String("trickled")) {
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
            QVERIFY(reply.value(QStringLiteral("list")).isArray());
            const qint64 pauses = (faulty.body.size() - 1) / 256;
            QVERIFY2(pauses > 0 && elapsed >= pauses * 15 * 8 / 10,
                     qPrintable(QStringLiteral("%1 bytes in %2 ms").arg(faulty.body.size()).arg(elapsed)));
        } else if (expect == QLatin1String("insecure redirect")) {
            QCOMPARE(faulty.error, QNetworkReply::InsecureRedirectError);
        } else if (expect == QLatin1String("numeric code")) {
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(0));
        } else if (expect == QLatin1String("logout mute")) {
            QCOMPARE(reply.value(QStringLiteral("logout_mute")), QJsonValue(1));
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
            QVERIFY(reply.value(QStringLiteral("list")).isArray());
        } else {
            QCOMPARE(expect, QStringLiteral("dropped"));
            QCOMPARE(faulty.error, QNetworkReply::RemoteHostClosedError);
            const int attempts =
                control("GET", QStringLiteral("log")).json.value(QStringLiteral("requests")).toArray().size();
            QVERIFY(attempts >= 1);
            control("DELETE", QStringLiteral("faults"));
        }
        // Once means once: the next request is answered as usual.
        const QJsonObject next = home().json();
        QCOMPARE(next.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
        QVERIFY(next.value(QStringLiteral("list")).isArray());
    }

    void pictureFaultAnswersWithAPictureOfTheSizeAsked_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("jpeg") << "jpeg";
        QTest::newRow("png") << "png";
    }
    void pictureFaultAnswersWithAPictureOfTheSizeAsked() {
        QFETCH(QString, format);
        QCOMPARE(control("POST", QStringLiteral("faults"),
                         {{"path", "/img/*"},
                          {"kind", "picture"},
                          {"width", 640},
                          {"height", 320},
                          {"format", format}})
                     .status,
                 200);
        const CallResult picture =
            fetch(network, h.base() + QStringLiteral("/img/album/1.jpg"), h.server->caPath());
        QCOMPARE(picture.status, 200);
        const QImage image = QImage::fromData(picture.body, format.toUpper().toLatin1().constData());
        QCOMPARE(image.size(), QSize(640, 320));
        // A flat picture: far smaller than its pixels.
        QVERIFY2(picture.body.size() < 640 * 320 / 4, qPrintable(QString::number(picture.body.size())));
    }

    void faultsCountDownAndOthersPassUntouched() {
        QCOMPARE(control("POST", QStringLiteral("faults"),
                         {{"path", "/home/homelist"}, {"kind", "status"}, {"status", 503}, {"times", 3}})
                     .status,
                 200);
        QCOMPARE(call(network, h.base(), h.server->caPath(), QStringLiteral("/pcsong/getNewSong")).status,
                 200);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(home().status, 503);
        QCOMPARE(home().status, 200);

        // Until cleared: times 0.
        control("POST", QStringLiteral("faults"),
                {{"path", "/home/homelist"}, {"kind", "empty"}, {"times", 0}});
        for (int i = 0; i < 4; ++i)
            QVERIFY(home().body.isEmpty());
        QCOMPARE(control("DELETE", QStringLiteral("faults")).status, 200);
        QVERIFY(!home().body.isEmpty());
    }

    void delayHoldsTheAnswerBack() {
        control("POST", QStringLiteral("faults"),
                {{"path", "/home/homelist"}, {"kind", "delay"}, {"delayMs", 400}});
        QElapsedTimer timer;
        timer.start();
        const CallResult delayed = home();
        QVERIFY(timer.elapsed() >= 380);
        QCOMPARE(delayed.json().value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
    }

    void faultsOnFiles() {
        control("POST", QStringLiteral("faults"),
                {{"path", "/dl/*"}, {"kind", "status"}, {"status", 404}, {"times", 2}});
        const QString address = h.base() + QStringLiteral("/dl/") +
                                h.server->catalogue().songs.first().audioPath.section(QLatin1Char('/'), -1);
        QCOMPARE(fetch(network, address, h.server->caPath()).status, 404);
        QCOMPARE(fetch(network, address, h.server->caPath()).status, 404);
        QCOMPARE(fetch(network, address, h.server->caPath()).status, 200);
    }

    void badFaultsAreRefused_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("no path") << QJsonObject{{"kind", "empty"}};
        QTest::newRow("unknown kind") << QJsonObject{{"path", "/x"}, {"kind", "explode"}};
        QTest::newRow("delay without time") << QJsonObject{{"path", "/x"}, {"kind", "delay"}};
        QTest::newRow("status out of range")
            << QJsonObject{{"path", "/x"}, {"kind", "status"}, {"status", 999}};
        QTest::newRow("error code missing") << QJsonObject{{"path", "/x"}, {"kind", "errorCode"}};
        QTest::newRow("times as text") << QJsonObject{{"path", "/x"}, {"kind", "empty"}, {"times", "2"}};
        QTest::newRow("picture of an unknown format")
            << QJsonObject{{"path", "/x"}, {"kind", "picture"}, {"format", "gif"}};
        QTest::newRow("redirect without a location") << QJsonObject{{"path", "/x"}, {"kind", "redirect"}};
        QTest::newRow("redirect with a success status") << QJsonObject{
            {"path", "/x"}, {"kind", "redirect"}, {"location", "http://127.0.0.1/"}, {"status", 200}};
    }

    void badFaultsAreRefused() {
        QFETCH(QJsonObject, fault);
        const ControlResult result = control("POST", QStringLiteral("faults"), fault);
        QCOMPARE(result.status, 400);
        QVERIFY(!result.json.value(QStringLiteral("error")).toString().isEmpty());
        QVERIFY(control("GET", QStringLiteral("faults"))
                    .json.value(QStringLiteral("faults"))
                    .toArray()
                    .isEmpty());
    }

    void logKeepsBodiesAsSent() {
        // Two bodies with the same members in opposite orders: the log tells them apart.
        const QList<QByteArray> bodies{
            R"({"songid":"3001","albumid":"2","deviceid":"d","platform":"windows","appversion":"1.0.11"})",
            R"({"albumid":"2","songid":"3001","deviceid":"d","platform":"windows","appversion":"1.0.11"})",
        };
        for (const QByteArray& body : bodies) {
            RawClient client(h.server->port(), h.server->caPath());
            QVERIFY(client.waitEncrypted());
            client.send("POST /Palbum/addmusic HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
            QVERIFY(client.read());
        }
        const QJsonArray requests =
            control("GET", QStringLiteral("log")).json.value(QStringLiteral("requests")).toArray();
        QCOMPARE(requests.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject entry = requests[i].toObject();
            QCOMPARE(entry.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
            QCOMPARE(entry.value(QStringLiteral("path")).toString(), QStringLiteral("/Palbum/addmusic"));
            QCOMPARE(entry.value(QStringLiteral("body")).toString().toUtf8(), bodies[i]);
        }
        QCOMPARE(requests[0].toObject().value(QStringLiteral("keys")).toArray().first().toString(),
                 QStringLiteral("songid"));
        QCOMPARE(requests[1].toObject().value(QStringLiteral("keys")).toArray().first().toString(),
                 QStringLiteral("albumid"));

        const qint64 last =
            control("GET", QStringLiteral("log")).json.value(QStringLiteral("last")).toInteger();
        home();
        const QJsonArray newer = control("GET", QStringLiteral("log?since=%1").arg(last))
                                     .json.value(QStringLiteral("requests"))
                                     .toArray();
        QCOMPARE(newer.size(), 1);
        QCOMPARE(newer.first().toObject().value(QStringLiteral("path")).toString(),
                 QStringLiteral("/home/homelist"));
    }

    void versionAnswerIsSteerable_data() {
        QTest::addColumn<QJsonObject>("setting");
        QTest::addColumn<QString>("web");
        QTest::newRow("installer") << QJsonObject{{"type", 1}, {"web", "installer"}, {"text", "sin e"}}
                                   << QStringLiteral("/download/Tavelo-Setup-1.0.12.exe");
        QTest::newRow("page") << QJsonObject{{"type", 2}, {"web", "page"}} << QStringLiteral("/download");
        QTest::newRow("no address") << QJsonObject{{"type", 2}, {"text", "x"}} << QString();
    }

    void versionAnswerIsSteerable() {
        QFETCH(QJsonObject, setting);
        QFETCH(QString, web);
        QCOMPARE(control("POST", QStringLiteral("version"), setting).status, 200);
        const QJsonObject reply =
            call(network, h.base(), h.server->caPath(), QStringLiteral("/home/getVersion")).json();
        QCOMPARE(reply.value(QStringLiteral("type")), setting.value(QStringLiteral("type")));
        QCOMPARE(reply.value(QStringLiteral("text")), setting.value(QStringLiteral("text")));
        if (web.isEmpty()) {
            QVERIFY(!reply.contains(QStringLiteral("web")));
        } else {
            QCOMPARE(reply.value(QStringLiteral("web")).toString(), h.base() + web);
            QCOMPARE(fetch(network, reply.value(QStringLiteral("web")).toString(), h.server->caPath()).status,
                     200);
        }
        control("POST", QStringLiteral("reset"));
        QCOMPARE(call(network, h.base(), h.server->caPath(), QStringLiteral("/home/getVersion"))
                     .json()
                     .value(QStringLiteral("type")),
                 QJsonValue(0));
    }

    void homeModulesCanBeLeftOut() {
        const auto types = [this] {
            QList<int> found;
            for (const QJsonValue& module : home().json().value(QStringLiteral("list")).toArray())
                found.append(module.toObject().value(QStringLiteral("type")).toInt());
            return found;
        };
        const QList<int> whole = types();
        QVERIFY(whole.contains(1));
        QCOMPARE(control("POST", QStringLiteral("home"), {{"hiddenTypes", QJsonArray{1, 6}}}).status, 200);
        QList<int> expected = whole;
        expected.removeAll(1);
        expected.removeAll(6);
        QCOMPARE(types(), expected);
        QCOMPARE(control("POST", QStringLiteral("home"), {{"hiddenTypes", "1"}}).status, 400);
        QCOMPARE(control("POST", QStringLiteral("home"), {{"hiddenTypes", QJsonArray{"1"}}}).status, 400);
        QCOMPARE(types(), expected);
        control("POST", QStringLiteral("reset"));
        QCOMPARE(types(), whole);
    }

    void sessionAndResetAffectAccounts() {
        const ControlResult session = control("POST", QStringLiteral("session"), {{"user", "9002"}});
        QCOMPARE(session.status, 200);
        const QString token = session.json.value(QStringLiteral("token")).toString();
        QCOMPARE(session.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("9002"));
        const QJsonObject like =
            call(network, h.base(), h.server->caPath(), QStringLiteral("/Palbum/addmusic"),
                 {{"songid", "3005"}, {"albumid", "2"}}, token, QStringLiteral("9002"))
                .json();
        QCOMPARE(like.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
        const QJsonObject accounts =
            control("GET", QStringLiteral("accounts")).json.value(QStringLiteral("accounts")).toObject();
        QCOMPARE(accounts.value(QStringLiteral("9002")).toObject().value(QStringLiteral("likes")).toArray(),
                 QJsonArray{QStringLiteral("3005")});
        QCOMPARE(control("POST", QStringLiteral("session"), {{"user", "nobody"}}).status, 404);

        control("POST", QStringLiteral("reset"));
        // Only the first demo user's starting albums are left: two of their own, three collected.
        const QJsonObject afterReset =
            control("GET", QStringLiteral("accounts")).json.value(QStringLiteral("accounts")).toObject();
        QCOMPARE(afterReset.keys(), QStringList{QStringLiteral("9001")});
        const QJsonObject demo = afterReset.value(QStringLiteral("9001")).toObject();
        QCOMPARE(demo.value(QStringLiteral("created")).toArray().size(), 2);
        QCOMPARE(demo.value(QStringLiteral("favourites")).toArray().size(), 3);
        QVERIFY(demo.value(QStringLiteral("likes")).toArray().isEmpty());
        // The session ended with the reset.
        QCOMPARE(call(network, h.base(), h.server->caPath(), QStringLiteral("/Pcuser/getUserInfo"), {}, token,
                      QStringLiteral("9002"))
                     .json()
                     .value(QStringLiteral("errorCode")),
                 QJsonValue(QStringLiteral("11")));
    }
};

QTEST_GUILESS_MAIN(DevServerControlTest)
#include "tst_devserver_control.moc"
