// What goes on the wire: body bytes in member order with the common members, paths exactly
// as the service spells them, the sign-in guard, and the provider's lifetime around a call.

#include "ApiTestSupport.h"
#include "FakeUiDoors.h"
#include "FixtureServer.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "HostVersion.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/HomeProvider.h"
#include "api/OrderedJson.h"
#include "api/SearchProvider.h"
#include "api/SingerProvider.h"
#include "api/SongProvider.h"
#include "api/UserProvider.h"
#include "api/VersionProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Starts one operation of the catalogue on providers that speak to `http`.
using Operation = std::function<void(std::shared_ptr<ApiHttpClient> http)>;

template <class P, class F> Operation on(F call) {
    return [call](std::shared_ptr<ApiHttpClient> http) {
        // The provider goes away at once: the call must not need it after it has started.
        auto provider = std::make_unique<P>(std::move(http), *testsupport::session());
        call(*provider);
    };
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class ApiRequestsTest : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase();
    void init();

    void writerEscapes_data();
    void writerEscapes();
    void writerKeepsOrderAndPlace();
    void writerNumbers();
    void commonMembers();
    void commonMembersWhenSignedIn();

    void operationBodies_data();
    void operationBodies();
    void signInGuard_data();
    void signInGuard();
    void guardOnlyWhereNeeded();
    void providerDroppedDuringCall();
    void runProvidersShareOneClient();

private:
    std::shared_ptr<ApiHttpClient> _http;
    std::unique_ptr<FixtureServer> _server;
    std::unique_ptr<FakeUiDoors> _doors;
};

void ApiRequestsTest::initTestCase() {
    resetSession();
}

void ApiRequestsTest::init() {
    resetSession();
    _doors = std::make_unique<FakeUiDoors>();
    _server = std::make_unique<FixtureServer>();
    QVERIFY(_server->listen());
    // Code 12 is shown to nobody: the body tests look at the requests only.
    _server->answerAlways(R"({"errorCode":"12","msg":"quiet"})");
    _http = std::make_shared<ApiHttpClient>(ApiHttpClient::BaseAddress{_server->base()});
}

void ApiRequestsTest::writerEscapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << "abc" << QByteArray(R"("abc")");
    QTest::newRow("quote and backslash") << "a\"b\\c" << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("short escapes") << "\b\f\n\r\t" << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("other controls") << QString(QChar(0x01)) + QChar(0x1f) << QByteArray(R"("\u0001\u001f")");
    QTest::newRow("slash stays") << "a/b" << QByteArray(R"("a/b")");
    QTest::newRow("Menk codes as UTF-8")
        << QStringLiteral("\ue264\ue34f") << QByteArray("\"\xee\x89\xa4\xee\x8d\x8f\"");
    QTest::newRow("astral as UTF-8") << QString::fromUtf8("\xf0\x9f\x8e\xb5")
                                     << QByteArray("\"\xf0\x9f\x8e\xb5\"");
    QTest::newRow("empty") << "" << QByteArray(R"("")");
}

void ApiRequestsTest::writerEscapes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    const OrderedJson body{{QStringLiteral("k"), text}};
    QCOMPARE(body.toJson(), "{\"k\":" + json + "}");
    // Whatever it writes, a JSON reader reads back unchanged.
    QCOMPARE(QJsonDocument::fromJson(body.toJson()).object().value(QLatin1String("k")).toString(), text);
}

void ApiRequestsTest::writerKeepsOrderAndPlace() {
    OrderedJson body{{QStringLiteral("songid"), QStringLiteral("1")},
                     {QStringLiteral("albumid"), QStringLiteral("2")}};
    body.insert(QStringLiteral("deviceid"), QStringLiteral("d"));
    // A known key keeps its place and takes the new value.
    body.insert(QStringLiteral("songid"), QStringLiteral("9"));
    QCOMPARE(body.toJson(), QByteArray(R"({"songid":"9","albumid":"2","deviceid":"d"})"));
    QCOMPARE(body.keys(), (QStringList{"songid", "albumid", "deviceid"}));
    QCOMPARE(body.toObject().value(QLatin1String("songid")).toString(), QStringLiteral("9"));
    QVERIFY(body.value(QStringLiteral("absent")).isUndefined());
    QCOMPARE(OrderedJson().toJson(), QByteArray("{}"));
}

void ApiRequestsTest::writerNumbers() {
    const OrderedJson body{
        {QStringLiteral("i"), 5},
        {QStringLiteral("n"), -12},
        {QStringLiteral("big"), qint64(9007199254740993)},
        {QStringLiteral("r"), 2.5},
        {QStringLiteral("inf"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("b"), true},
        {QStringLiteral("z"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("a"), QJsonArray{1, QStringLiteral("x"), QJsonArray{}}},
        {QStringLiteral("o"), QJsonObject{{QStringLiteral("y"), 1}, {QStringLiteral("x"), false}}},
    };
    QCOMPARE(
        body.toJson(),
        QByteArray(
            R"({"i":5,"n":-12,"big":9007199254740993,"r":2.5,"inf":null,"b":true,"z":null,"a":[1,"x",[]],"o":{"x":false,"y":1}})"));
}

void ApiRequestsTest::commonMembers() {
    OrderedJson body{{QStringLiteral("id"), QStringLiteral("7")}};
    BaseApiProvider::addCommonMembers(body, *testsupport::session());
    const QString deviceId = SharedUtil::getDeviceId();
    QCOMPARE(deviceId.size(), 36);
    const QString version = hostVersionBlock().appVersion();
    QVERIFY(!version.isEmpty());
    QVERIFY(!version.contains(QLatin1Char('+')));
    QCOMPARE(body.toJson(), QByteArray(R"({"id":"7","deviceid":")") + deviceId.toUtf8() +
                                R"(","platform":"windows","appversion":")" + version.toUtf8() + R"("})");

    // A stored but empty token is no token.
    SharedUtil::put(SharedKey::token, QString());
    OrderedJson none;
    BaseApiProvider::addCommonMembers(none, *testsupport::session());
    QCOMPARE(none.keys(), (QStringList{"deviceid", "platform", "appversion"}));
}

void ApiRequestsTest::commonMembersWhenSignedIn() {
    UserUtil::login(QStringLiteral("u7"), QStringLiteral("c"), QStringLiteral("tok\"en"));
    OrderedJson body;
    BaseApiProvider::addCommonMembers(body, *testsupport::session());
    QCOMPARE(body.keys(), (QStringList{"deviceid", "platform", "appversion", "token", "userid"}));
    QVERIFY(body.toJson().endsWith(",\"token\":\"tok\\\"en\",\"userid\":\"u7\"}"));
}

void ApiRequestsTest::operationBodies_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("own"); // the operation's own members, as written before the common ones

    const auto row = [](const char* name, Operation op, const char* path, const char* own) {
        QTest::newRow(name) << op << QByteArray(path) << QByteArray(own);
    };
    row("album", on<AlbumProvider>([](AlbumProvider& p) { p.album("a1"); }), "/PcAlbumSong/getSongList",
        R"("id":"a1")");
    row("albumsGroup", on<AlbumProvider>([](AlbumProvider& p) { p.albumsGroup("g1"); }),
        "/Pcalbumsong/albumlist", R"("groupid":"g1")");
    row("createdAlbum", on<AlbumProvider>([](AlbumProvider& p) { p.createdAlbum(); }), "/Palbum/getAlbumList",
        "");
    row("userAlbum", on<AlbumProvider>([](AlbumProvider& p) { p.userAlbum(); }), "/PAlbum/getUserAlbum", "");
    row("favorite", on<AlbumProvider>([](AlbumProvider& p) { p.favorite("55"); }), "/palbum/favoriteAlbum",
        R"("albumid":"55")");
    row("unFavorite", on<AlbumProvider>([](AlbumProvider& p) { p.unFavorite("55"); }),
        "/palbum/deleteFavoriteAlbum", R"("albumid":"55")");
    row("removeMusic", on<AlbumProvider>([](AlbumProvider& p) { p.removeMusic("55", "s9"); }),
        "/Palbum/deleteAlbumMusic", R"("songid":"s9","albumid":"55")");
    row("deleteCreated", on<AlbumProvider>([](AlbumProvider& p) { p.deleteCreated("a2"); }),
        "/palbum/deleteAlbum", R"("albumid":"a2")");
    row("addMusic", on<AlbumProvider>([](AlbumProvider& p) { p.addMusic("a2", "s9"); }), "/Palbum/addmusic",
        R"("songid":"s9","albumid":"a2")");
    row("addAlbum", on<AlbumProvider>([](AlbumProvider& p) { p.addAlbum("\ue264 x"); }), "/Palbum/addAlbum",
        "\"name\":\"\xee\x89\xa4 x\"");
    row("likeMusic", on<AlbumProvider>([](AlbumProvider& p) { p.likeMusic("s9"); }), "/Palbum/addmusic",
        R"("songid":"s9","albumid":"2")");
    row("unlikeMusic", on<AlbumProvider>([](AlbumProvider& p) { p.unlikeMusic("s9"); }),
        "/Palbum/removeLikeAlbum", R"("songid":"s9")");
    row("home", on<HomeProvider>([](HomeProvider& p) { p.home(); }), "/home/homelist", "");
    row("search", on<SearchProvider>([](SearchProvider& p) { p.search("a\"b"); }), "/pcsong/search",
        "\"str\":\"a\\\"b\"");
    row("singer", on<SingerProvider>([](SingerProvider& p) { p.singer("r1"); }), "/psinger/getSongList",
        R"("id":"r1")");
    row("singers", on<SingerProvider>([](SingerProvider& p) { p.singers(""); }), "/psinger/getlist",
        R"("str":"")");
    row("detail", on<SongProvider>([](SongProvider& p) { p.detail("s1"); }), "/pcsong/getPath",
        R"("id":"s1")");
    row("download", on<SongProvider>([](SongProvider& p) { p.download("s1"); }), "/download/getPath",
        R"("id":"s1")");
    row("isLike", on<SongProvider>([](SongProvider& p) { p.isLike("s1"); }), "/Palbum/isLikeMusic",
        R"("songid":"s1")");
    row("share", on<SongProvider>([](SongProvider& p) { p.share("s1"); }), "/pcsong/sharing",
        R"("songid":"s1")");
    row("newSongs", on<SongProvider>([](SongProvider& p) { p.newSongs(); }), "/pcsong/getNewSong", "");
    row("info", on<UserProvider>([](UserProvider& p) { p.info(); }), "/Pcuser/getUserInfo", "");
    row("vipSong", on<UserProvider>([](UserProvider& p) { p.vipSong("m3"); }), "/Pcuser/getMemberSong",
        R"("memberid":"m3")");
    row("vipBuyList", on<UserProvider>([](UserProvider& p) { p.vipBuyList(); }), "/Pcuser/getMemberList", "");
    row("checkUpdate", on<VersionProvider>([](VersionProvider& p) { p.checkUpdate(); }), "/home/getVersion",
        "");
}

void ApiRequestsTest::operationBodies() {
    QFETCH(Operation, operation);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, own);

    UserUtil::login(QStringLiteral("u1"), QStringLiteral("c"), QStringLiteral("tk"));
    operation(_http);
    QTRY_COMPARE(_server->requests.size(), 1);
    const FixtureServer::Request& request = _server->requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, path);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(request.header("Content-Length").toInt(), request.body.size());
    const QByteArray common = R"("deviceid":")" + SharedUtil::getDeviceId().toUtf8() +
                              R"(","platform":"windows","appversion":")" +
                              hostVersionBlock().appVersion().toUtf8() + R"(","token":"tk","userid":"u1")";
    QCOMPARE(request.body, "{" + own + (own.isEmpty() ? "" : ",") + common + "}");
    QTest::qWait(20);
    QVERIFY(_doors->dialogs.isEmpty());
    QVERIFY(_doors->toasts.isEmpty());
    QCOMPARE(_doors->logins, 0);
}

void ApiRequestsTest::signInGuard_data() {
    QTest::addColumn<bool>("signsIn");
    QTest::newRow("user declines") << false;
    QTest::newRow("user signs in") << true;
}

void ApiRequestsTest::signInGuard() {
    QFETCH(bool, signsIn);
    _server->answerAlways(R"({"errorCode":"0"})");
    if (signsIn) {
        _doors->onLogin = [] {
            UserUtil::login(QStringLiteral("u5"), QStringLiteral("c"), QStringLiteral("t5"));
        };
    }
    AlbumProvider albums(_http, *testsupport::session());
    const auto result = finish(albums.addMusic(QStringLiteral("a"), QStringLiteral("s")));
    QVERIFY(result.has_value());
    QCOMPARE(_doors->logins, 1);
    QVERIFY(_doors->dialogs.isEmpty());
    QVERIFY(_doors->toasts.isEmpty());
    if (!signsIn) {
        QVERIFY(!result->has_value());
        QTest::qWait(50);
        QCOMPARE(_server->requests.size(), 0);
        return;
    }
    QCOMPARE(result->value(), QString());
    QCOMPARE(_server->requests.size(), 1);
    QVERIFY(_server->requests.first().body.endsWith(R"(,"token":"t5","userid":"u5"})"));
}

void ApiRequestsTest::guardOnlyWhereNeeded() {
    AlbumProvider albums(_http, *testsupport::session());
    SongProvider songs(_http, *testsupport::session());
    BaseApiProvider base(_http, *testsupport::session());
    const QStringList guardedAlbums{"/Palbum/addAlbum",     "/Palbum/removeLikeAlbum",
                                    "/Palbum/addmusic",     "/Palbum/deleteAlbumMusic",
                                    "/PAlbum/getUserAlbum", "/Palbum/getAlbumList"};
    for (const QString& path : guardedAlbums)
        QVERIFY2(albums.needForceLogin(path), qPrintable(path));
    // Favourites and deleting one's own album never ask; case matters.
    for (const char* path : {"/palbum/favoriteAlbum", "/palbum/deleteFavoriteAlbum", "/palbum/deleteAlbum",
                             "/PcAlbumSong/getSongList", "/palbum/addmusic", "/Palbum/getalbumlist"})
        QVERIFY2(!albums.needForceLogin(QString::fromLatin1(path)), path);
    QVERIFY(songs.needForceLogin(QStringLiteral("/download/getPath")));
    QVERIFY(!songs.needForceLogin(QStringLiteral("/pcsong/getPath")));
    for (const QString& path : guardedAlbums)
        QVERIFY(!base.needForceLogin(path));

    // Signed out, favouriting goes straight to the service.
    finish(albums.favorite(QStringLiteral("5")));
    QCOMPARE(_doors->logins, 0);
    QCOMPARE(_server->requests.size(), 1);
    QVERIFY(!_server->requests.first().body.contains("userid"));
}

void ApiRequestsTest::providerDroppedDuringCall() {
    _server->handler = [](const FixtureServer::Request&) {
        FixtureServer::Answer answer;
        answer.body = R"({"errorCode":"0","list":[{"id":"1","name":"n","sn":"s"}]})";
        answer.delayMs = 200;
        return answer;
    };
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    registry.put<SongProvider>(std::make_unique<SongProvider>(_http, *testsupport::session()));
    QCoro::Task<std::optional<QList<SongBo>>> call = registry.get<SongProvider>().newSongs();
    QVERIFY(registry.remove<SongProvider>());
    std::weak_ptr<ApiHttpClient> client = _http;
    _http.reset();
    QVERIFY(!client.expired()); // the call keeps the client it was started with
    const auto result = finish(std::move(call));
    QVERIFY(result.has_value());
    QVERIFY(result->has_value());
    QCOMPARE(result->value().size(), 1);
    QTRY_VERIFY(client.expired());
}

// What the root registers for a run: one provider of each kind, every one speaking through the
// same client (one connection pool and one TLS set-up for the host), on the configured host
// unless a client is handed in.
void ApiRequestsTest::runProvidersShareOneClient() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    const auto providers = [&registry]() -> QList<BaseApiProvider*> {
        return {&registry.get<AlbumProvider>(),  &registry.get<HomeProvider>(),
                &registry.get<SearchProvider>(), &registry.get<SingerProvider>(),
                &registry.get<SongProvider>(),   &registry.get<UserProvider>(),
                &registry.get<VersionProvider>()};
    };
    const quint64 mark = registry.mark();

    registerApi(registry, *testsupport::session());
    const std::shared_ptr<ApiHttpClient> configured = registry.get<HomeProvider>().http();
    QVERIFY(configured && configured != _http);
    QVERIFY(configured->baseAddress().startsWith(QLatin1String("https://")));
    for (BaseApiProvider* provider : providers()) {
        QCOMPARE(provider->http().get(), configured.get());
        QCOMPARE(&provider->session(), testsupport::session());
    }
    registry.closeSince(mark);

    registerApi(registry, *testsupport::session(), _http);
    for (BaseApiProvider* provider : providers())
        QCOMPARE(provider->http().get(), _http.get());
    finish(registry.get<SearchProvider>().search(QStringLiteral("x")));
    finish(registry.get<SingerProvider>().singers(QString()));
    QCOMPARE(_server->requests.size(), 2);
    registry.closeSince(mark);
}

TAVELO_TEST_GUILESS_MAIN(ApiRequestsTest)
#include "tst_ApiRequests.moc"
