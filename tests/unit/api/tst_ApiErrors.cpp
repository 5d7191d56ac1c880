// How replies become results or failures, and what each failure shows the user.

#include "ApiTestSupport.h"
#include "FakeUiDoors.h"
#include "FixtureServer.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/AlbumProvider.h"
#include "api/HandleError.h"
#include "api/SongProvider.h"
#include "api/bo/SongDetailBo.h"
#include "base/Strings.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

namespace {

QString tr(const char* key) {
    return Strings::tr(QString::fromLatin1(key));
}

// The kind, code and message of a failure: "Http200Error 5 msg", "HttpNot200Error 500 ...", "decode".
QString kindOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Http200Error& error) {
        return QStringLiteral("Http200Error %1 %2").arg(error.code()).arg(error.message());
    } catch (const HttpNot200Error& error) {
        return QStringLiteral("HttpNot200Error %1").arg(error.code());
    } catch (const JsonDecodeError&) {
        return QStringLiteral("decode");
    } catch (...) {
        return QStringLiteral("other");
    }
}

// A list of songs: what the test operation decodes.
QList<SongBo> songList(const QJsonObject& reply) {
    return BaseApiProvider::parseList<SongBo>(reply, SongBo::fromJson);
}

} // namespace

Q_DECLARE_METATYPE(FixtureServer::Answer)

class ApiErrorsTest : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase();
    void init();

    void textForms();
    void failureMatrix_data();
    void failureMatrix();
    void transportFailuresHaveNoStatus();
    void phaseTimeouts_data();
    void phaseTimeouts();
    void handleErrorTable_data();
    void handleErrorTable();
    void messageDialogWaitsForTheUser();
    void signInDemandedWaitsForBothDialogs();
    void logoutMute_data();
    void logoutMute();
    void quietOperations_data();
    void quietOperations();
    void throwErrorHandsOverTheFailure();

private:
    std::shared_ptr<ApiHttpClient> _http;
    std::unique_ptr<FixtureServer> _server;
    std::unique_ptr<FakeUiDoors> _doors;
};

void ApiErrorsTest::initTestCase() {
    resetSession();
}

void ApiErrorsTest::init() {
    resetSession();
    _doors = std::make_unique<FakeUiDoors>();
    _server = std::make_unique<FixtureServer>();
    QVERIFY(_server->listen());
    _http = std::make_shared<ApiHttpClient>(ApiHttpClient::BaseAddress{_server->base()});
    _http->setPhaseTimeout(std::chrono::milliseconds(400));
}

void ApiErrorsTest::textForms() {
    QCOMPARE(Http200Error(QStringLiteral("bad"), 5).toString(),
             QStringLiteral("Server response error code: 5, message: bad}"));
    QCOMPARE(HttpNot200Error(QStringLiteral("Internal Server Error"), 500).toString(),
             QStringLiteral("Http error code: 500, message: Internal Server Error"));
    QCOMPARE(QByteArray(Http200Error(QStringLiteral("\ue264"), -2).what()),
             QByteArray("Server response error code: -2, message: \xee\x89\xa4}"));
    // The two keys have no entry in the table: their translation is the key itself.
    QCOMPARE(tr("emptyBodyError"), QStringLiteral("emptyBodyError"));
    QCOMPARE(tr("unknownError"), QStringLiteral("unknownError"));
}

void ApiErrorsTest::failureMatrix_data() {
    QTest::addColumn<FixtureServer::Answer>("answer");
    QTest::addColumn<QString>("failure");   // with throwError; "" for success
    QTest::addColumn<QStringList>("shown"); // what the user sees without it

    const QString systemError = QStringLiteral("toast:") + ::tr("system_error");
    const auto answer = [](int status, const char* reason, const char* body) {
        return FixtureServer::Answer{status, reason, body, FixtureServer::Mode::answer, 0};
    };
    QTest::newRow("success") << answer(200, "OK", R"({"errorCode":"0","list":[]})") << QString()
                             << QStringList();
    QTest::newRow("other success status")
        << answer(203, "Non-Authoritative", R"({"errorCode":"0","list":[]})") << QString() << QStringList();
    QTest::newRow("500") << answer(500, "Internal Server Error", R"({"errorCode":"0","list":[]})")
                         << "HttpNot200Error 500" << QStringList{systemError};
    QTest::newRow("404 with a service body") << answer(404, "Not Found", R"({"errorCode":"5","msg":"m"})")
                                             << "HttpNot200Error 404" << QStringList{systemError};
    QTest::newRow("empty body") << answer(200, "OK", "") << "Http200Error -2 emptyBodyError"
                                << QStringList{systemError};
    QTest::newRow("malformed JSON") << answer(200, "OK", R"({"errorCode":"0",)") << "decode"
                                    << QStringList{systemError};
    QTest::newRow("not an object") << answer(200, "OK", R"([{"errorCode":"0"}])") << "decode"
                                   << QStringList{systemError};
    QTest::newRow("errorCode 0 as a number")
        << answer(200, "OK", R"({"errorCode":0,"list":[]})") << "decode" << QStringList{systemError};
    QTest::newRow("errorCode missing")
        << answer(200, "OK", R"({"list":[]})") << "decode" << QStringList{systemError};
    QTest::newRow("errorCode not decimal")
        << answer(200, "OK", R"({"errorCode":"0x5","msg":"m"})") << "decode" << QStringList{systemError};
    QTest::newRow("errorCode with a space")
        << answer(200, "OK", R"({"errorCode":" 0","list":[]})") << "decode" << QStringList{systemError};
    QTest::newRow("5 without msg") << answer(200, "OK", R"({"errorCode":"5"})")
                                   << "Http200Error 5 unknownError" << QStringList{"dialog:unknownError"};
    QTest::newRow("5 with msg null") << answer(200, "OK", R"({"errorCode":"5","msg":null})")
                                     << "Http200Error 5 unknownError" << QStringList{"dialog:unknownError"};
    QTest::newRow("5 with msg") << answer(200, "OK", R"({"errorCode":"5","msg":"\ue264 no"})")
                                << QStringLiteral("Http200Error 5 \ue264 no")
                                << QStringList{QStringLiteral("dialog:\ue264 no")};
    QTest::newRow("msg not a text") << answer(200, "OK", R"({"errorCode":"5","msg":7})") << "decode"
                                    << QStringList{systemError};
    QTest::newRow("11 asks for a sign-in") << answer(200, "OK", R"({"errorCode":"11","msg":"again"})")
                                           << "Http200Error 11 again" << QStringList{"dialog:again", "login"};
    QTest::newRow("12 shows nothing")
        << answer(200, "OK", R"({"errorCode":"12","msg":"x"})") << "Http200Error 12 x" << QStringList();
    QTest::newRow("0 with a sign") << answer(200, "OK", R"({"errorCode":"-0","msg":"x"})")
                                   << "Http200Error 0 x" << QStringList{systemError};
    QTest::newRow("negative code") << answer(200, "OK", R"({"errorCode":"-3","msg":"x"})")
                                   << "Http200Error -3 x" << QStringList{systemError};
    QTest::newRow("decoder meets a bad member") << answer(200, "OK", R"({"errorCode":"0","list":[{"id":1}]})")
                                                << "decode" << QStringList{systemError};
    QTest::newRow("body broken off")
        << FixtureServer::Answer{200, "OK", {}, FixtureServer::Mode::headersThenStall, 0}
        << "HttpNot200Error -1" << QStringList{systemError};
    QTest::newRow("never answers") << FixtureServer::Answer{200, "OK", {}, FixtureServer::Mode::silent, 0}
                                   << "HttpNot200Error -1" << QStringList{systemError};
    // The last answer was a redirect: a status outside 200–299.
    QTest::newRow("redirect loop")
        << FixtureServer::Answer{200, "OK", {}, FixtureServer::Mode::redirectToSelf, 0}
        << "HttpNot200Error 307" << QStringList{systemError};
}

void ApiErrorsTest::failureMatrix() {
    QFETCH(FixtureServer::Answer, answer);
    QFETCH(QString, failure);
    QFETCH(QStringList, shown);
    _server->handler = [answer](const FixtureServer::Request&) { return answer; };
    BaseApiProvider provider(_http, *testsupport::session());

    // Handed to the caller.
    std::exception_ptr thrown;
    const auto thrower = [](BaseApiProvider& p, std::exception_ptr& out) -> QCoro::Task<std::optional<int>> {
        try {
            const auto list = co_await p.postModel(songList, QStringLiteral("/x/list"),
                                                   {.body = std::nullopt, .throwError = true});
            co_return list ? int(list->size()) : -1;
        } catch (...) {
            out = std::current_exception();
        }
        co_return std::nullopt;
    };
    const auto direct = finish(thrower(provider, thrown));
    QVERIFY(direct.has_value());
    QCOMPARE(thrown ? kindOf(thrown) : QString(), failure);
    QVERIFY(_doors->events.isEmpty());
    if (answer.mode == FixtureServer::Mode::redirectToSelf)
        QCOMPARE(_server->requests.size(), 1 + ApiHttpClient::maxRedirects);

    // Shown by handleError.
    const auto handled = finish(provider.postModel(songList, QStringLiteral("/x/list")));
    QVERIFY(handled.has_value());
    QCOMPARE(handled->has_value(), failure.isEmpty());
    QCOMPARE(_doors->events, shown);
}

void ApiErrorsTest::transportFailuresHaveNoStatus() {
    // A port nobody listens on.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    BaseApiProvider provider(std::make_shared<ApiHttpClient>(
                                 ApiHttpClient::BaseAddress{QStringLiteral("http://127.0.0.1:%1").arg(port)}),
                             *testsupport::session());
    std::exception_ptr thrown;
    [](BaseApiProvider& p, std::exception_ptr& out) -> QCoro::Task<> {
        try {
            co_await p.postModel(songList, QStringLiteral("/x"), {.body = std::nullopt, .throwError = true});
        } catch (...) {
            out = std::current_exception();
        }
    }(provider, thrown);
    QTRY_VERIFY(thrown != nullptr);
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpNot200Error& error) {
        QCOMPARE(error.code(), -1);
        QVERIFY(!error.message().isEmpty());
    }
}

void ApiErrorsTest::phaseTimeouts_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("phase");
    // A server that takes the connection and never says a word: the TLS handshake never ends.
    QTest::newRow("connecting") << "https" << int(FixtureServer::Mode::silent) << "connecting";
    QTest::newRow("waiting for headers")
        << "http" << int(FixtureServer::Mode::silent) << "waiting for the response";
    QTest::newRow("body stalls") << "http" << int(FixtureServer::Mode::headersThenStall)
                                 << "receiving the response";
    // Each byte comes well within the phase limit; only the limit on the whole exchange ends it.
    QTest::newRow("body trickles") << "http" << int(FixtureServer::Mode::trickle)
                                   << "in all while receiving the response";
}

void ApiErrorsTest::phaseTimeouts() {
    QFETCH(QString, scheme);
    QFETCH(int, mode);
    QFETCH(QString, phase);
    _server->handler = [mode](const FixtureServer::Request&) {
        return FixtureServer::Answer{200, "OK", {}, FixtureServer::Mode(mode), 50};
    };
    ApiHttpClient http(ApiHttpClient::BaseAddress{scheme + QStringLiteral("://") + _server->hostPort()});
    http.setPhaseTimeout(std::chrono::milliseconds(300));
    http.setDeadline(std::chrono::milliseconds(900));
    QElapsedTimer clock;
    clock.start();
    const auto outcome = finish(http.post(QStringLiteral("/x"), "{}"));
    QVERIFY(outcome.has_value());
    QVERIFY(outcome->timedOut);
    QVERIFY2(outcome->errorText.endsWith(phase), qPrintable(outcome->errorText));
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    try {
        BaseApiProvider::readReply(*outcome, *testsupport::session());
        QFAIL("a timed-out request must fail");
    } catch (const HttpNot200Error& error) {
        QCOMPARE(error.code(), HttpNot200Error::noResponse);
    }
}

void ApiErrorsTest::handleErrorTable_data() {
    QTest::addColumn<int>("kind"); // 0: Http200Error, 1: HttpNot200Error, 2: decoding, 3: anything else
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shown");
    const QString systemError = QStringLiteral("toast:") + ::tr("system_error");
    QTest::newRow("11") << 0 << 11 << QStringList{"dialog:m", "login"};
    QTest::newRow("12") << 0 << 12 << QStringList();
    QTest::newRow("1") << 0 << 1 << QStringList{"dialog:m"};
    QTest::newRow("13") << 0 << 13 << QStringList{"dialog:m"};
    QTest::newRow("0") << 0 << 0 << QStringList{systemError};
    QTest::newRow("-2") << 0 << -2 << QStringList{systemError};
    QTest::newRow("HttpNot200Error 500") << 1 << 500 << QStringList{systemError};
    QTest::newRow("HttpNot200Error 11") << 1 << 11 << QStringList{systemError};
    QTest::newRow("decoding") << 2 << 0 << QStringList{systemError};
    QTest::newRow("other") << 3 << 0 << QStringList{systemError};
}

void ApiErrorsTest::handleErrorTable() {
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    std::exception_ptr failure;
    switch (kind) {
    case 0:
        failure = std::make_exception_ptr(Http200Error(QStringLiteral("m"), code));
        break;
    case 1:
        failure = std::make_exception_ptr(HttpNot200Error(QStringLiteral("m"), code));
        break;
    case 2:
        failure = std::make_exception_ptr(JsonDecodeError(QStringLiteral("m")));
        break;
    default:
        failure = std::make_exception_ptr(std::runtime_error("m"));
    }
    QCoro::Task<> task = handleError(failure, QStringLiteral("    at test"));
    QVERIFY(task.isReady());
    QCOMPARE(_doors->events, shown);
    for (const FakeUiDoors::Dialog& dialog : _doors->dialogs) {
        QCOMPARE(dialog.options.title, std::optional<QString>(tr("failed")));
        QCOMPARE(dialog.options.textCancel, std::optional<QString>(tr("know")));
        QVERIFY(dialog.options.onCancel);
        QVERIFY(!dialog.options.onConfirm); // one outlined button only
        QVERIFY(dialog.options.barrierDismissible);
    }
}

void ApiErrorsTest::messageDialogWaitsForTheUser() {
    _doors->holdDialogs = true;
    _server->answerAlways(R"({"errorCode":"5","msg":"busy"})");
    BaseApiProvider provider(_http, *testsupport::session());
    QCoro::Task<std::optional<QList<SongBo>>> call = provider.postModel(songList, QStringLiteral("/x"));
    QTRY_COMPARE(_doors->openDialogs, 1);
    QTest::qWait(50);
    QVERIFY(!call.isReady()); // the caller gets its nothing only after the dialog is closed
    // The dialog's one button closes it.
    _doors->dialogs.first().options.onCancel();
    QTRY_VERIFY(call.isReady());
    QCOMPARE(_doors->events, (QStringList{"dialog:busy", "closed"}));
    QCOMPARE(_doors->logins, 0);
}

void ApiErrorsTest::signInDemandedWaitsForBothDialogs() {
    _doors->holdDialogs = true;
    _server->answerAlways(R"({"errorCode":"11","msg":"signed out"})");
    BaseApiProvider provider(_http, *testsupport::session());
    QCoro::Task<std::optional<QList<SongBo>>> call = provider.postModel(songList, QStringLiteral("/x"));
    QTRY_COMPARE(_doors->openDialogs, 1);
    QCOMPARE(_doors->logins, 0);     // the sign-in comes after the message
    _doors->closeDialog(QVariant()); // closed from outside
    QTRY_VERIFY(call.isReady());
    QCOMPARE(_doors->events, (QStringList{"dialog:signed out", "closed", "login"}));
}

void ApiErrorsTest::logoutMute_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<bool>("hasResult");
    QTest::newRow("1 on success") << QByteArray(R"({"errorCode":"0","logout_mute":1,"list":[]})") << true
                                  << true;
    QTest::newRow("1.0 on success") << QByteArray(R"({"errorCode":"0","logout_mute":1.0,"list":[]})") << true
                                    << true;
    QTest::newRow("0 on success") << QByteArray(R"({"errorCode":"0","logout_mute":0,"list":[]})") << false
                                  << true;
    QTest::newRow("text 1") << QByteArray(R"({"errorCode":"0","logout_mute":"1","list":[]})") << false
                            << true;
    QTest::newRow("absent") << QByteArray(R"({"errorCode":"0","list":[]})") << false << true;
    QTest::newRow("1 on an error") << QByteArray(R"({"errorCode":"12","logout_mute":1})") << false << false;
    QTest::newRow("1 with a failing decoder")
        << QByteArray(R"({"errorCode":"0","logout_mute":1})") << true << false;
}

void ApiErrorsTest::logoutMute() {
    QFETCH(QByteArray, body);
    QFETCH(bool, signedOut);
    QFETCH(bool, hasResult);
    UserUtil::login(QStringLiteral("u3"), QStringLiteral("cover"), QStringLiteral("secret"));
    QSignalSpy userChanges(testsupport::session(), &UserUtil::userIdChanged);
    _server->answerAlways(body);
    BaseApiProvider provider(_http, *testsupport::session());
    const auto result = finish(provider.postModel(songList, QStringLiteral("/x")));
    QVERIFY(result.has_value());
    QCOMPARE(result->has_value(), hasResult);
    QCOMPARE(UserUtil::isLogin(), !signedOut);
    QCOMPARE(userChanges.size(), signedOut ? 1 : 0);
    if (signedOut) {
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token));
        QCOMPARE(testsupport::session()->cover(), QString());
        QVERIFY(_doors->dialogs.isEmpty()); // silently
        QCOMPARE(_doors->logins, 0);
    }
}

void ApiErrorsTest::quietOperations_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("service error") << QByteArray(R"({"errorCode":"5","msg":"no"})");
    QTest::newRow("sign-in demanded") << QByteArray(R"({"errorCode":"11","msg":"no"})");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("malformed") << QByteArray("{");
    QTest::newRow("missing members") << QByteArray(R"({"errorCode":"0"})");
}

void ApiErrorsTest::quietOperations() {
    QFETCH(QByteArray, body);
    _server->answerAlways(body);
    SongProvider songs(_http, *testsupport::session());
    const auto detail = finish(songs.detail(QStringLiteral("1")));
    QVERIFY(detail.has_value());
    QVERIFY(!detail->has_value());
    const auto liked = finish(songs.isLike(QStringLiteral("1")));
    QVERIFY(liked.has_value());
    if (body == R"({"errorCode":"0"})") {
        QCOMPARE(liked->value(), false); // an absent "isLike" is a plain no
    } else {
        QVERIFY(!liked->has_value());
    }
    QCOMPARE(_server->requests.size(), 2);
    QVERIFY(_doors->events.isEmpty());
}

void ApiErrorsTest::throwErrorHandsOverTheFailure() {
    // A detail that does arrive is decoded as usual.
    _server->answerAlways(
        R"({"errorCode":"0","id":"s1","ids":4,"name":"n","sn":"s","path":"a.ogg","vip":1})");
    SongProvider songs(_http, *testsupport::session());
    const auto detail = finish(songs.detail(QStringLiteral("s1")));
    QVERIFY(detail.has_value() && detail->has_value());
    QCOMPARE(detail->value().path, std::optional<QString>(QStringLiteral("a.ogg")));
    QVERIFY(!detail->value().vip);
    QCOMPARE(detail->value().idsText(), QStringLiteral("4"));
}

TAVELO_TEST_GUILESS_MAIN(ApiErrorsTest)
#include "tst_ApiErrors.moc"
