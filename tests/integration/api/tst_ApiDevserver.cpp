// The API client against the stand-in service over HTTPS: every operation decodes the
// service's replies, the signed-in operations change the user's data, and the service's
// faults end where the failure table says.

#include "ApiTestSupport.h"
#include "DevServerProcess.h"
#include "FakeUiDoors.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/AlbumProvider.h"
#include "api/ApiHttpClient.h"
#include "api/HomeProvider.h"
#include "api/SearchProvider.h"
#include "api/SingerProvider.h"
#include "api/SongProvider.h"
#include "api/UserProvider.h"
#include "api/VersionProvider.h"
#include "base/Strings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>

#include <algorithm>

namespace {

// A provider with a client of its own, for the host and authority configured now.
template <class P> P made() {
    return P(std::make_shared<ApiHttpClient>(), *testsupport::session());
}

QString systemErrorToast() {
    return QStringLiteral("toast:") + Strings::tr(QStringLiteral("system_error"));
}

template <class T> T valueOf(const std::optional<std::optional<T>>& result) {
    if (!result)
        qFatal("the call did not end");
    if (!result->has_value())
        throw std::runtime_error("the call gave nothing");
    return **result;
}

} // namespace

class ApiDevserverTest : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void catalogueDecodes();
    void signedInOperations();
    void bodiesAsTheServiceReceivedThem();
    void signInGuardAgainstTheService();
    void serviceFaults_data();
    void serviceFaults();
    void gzipCountsInflated_data();
    void gzipCountsInflated();
    void logoutMuteFromTheService();
    void serverThatNeverAnswers();
    void untrustedCertificate();

private:
    QJsonObject _fault(const QJsonObject& fault);
    // Signs in as a demo user with a token the service issued.
    void _signIn(const QString& user);
    QJsonArray _log();

    DevServerProcess _server;
    std::unique_ptr<FakeUiDoors> _doors;
};

void ApiDevserverTest::initTestCase() {
    QVERIFY2(_server.start(), qPrintable(_server.errorString()));
    // Providers take the host and the extra authority when they are made.
    qputenv("TAVELO_API_HOST", _server.hostPort().toUtf8());
    qputenv("TAVELO_CA_FILE", _server.caPath().toUtf8());
    resetSession();
}

void ApiDevserverTest::cleanupTestCase() {
    _server.stop();
}

void ApiDevserverTest::init() {
    int status = 0;
    QVERIFY(
        _server.control("POST", QStringLiteral("reset"), {}, &status).value(QLatin1String("ok")).toBool());
    resetSession();
    _doors = std::make_unique<FakeUiDoors>();
}

QJsonObject ApiDevserverTest::_fault(const QJsonObject& fault) {
    return _server.control("POST", QStringLiteral("faults"), fault);
}

void ApiDevserverTest::_signIn(const QString& user) {
    const QJsonObject session =
        _server.control("POST", QStringLiteral("session"), QJsonObject{{QStringLiteral("user"), user}});
    const QString token = session.value(QLatin1String("token")).toString();
    QVERIFY2(!token.isEmpty(), "the service issued no token");
    UserUtil::login(user,
                    session.value(QLatin1String("user")).toObject().value(QLatin1String("photos")).toString(),
                    token);
}

QJsonArray ApiDevserverTest::_log() {
    return _server.control("GET", QStringLiteral("log")).value(QLatin1String("requests")).toArray();
}

void ApiDevserverTest::catalogueDecodes() {
    HomeProvider home = made<HomeProvider>();
    const QList<HomeModule> modules = valueOf(finish(home.home()));
    QSet<int> types;
    for (const HomeModule& module : modules)
        types.insert(module.type.value());
    for (HomeModuleType::Value type :
         {HomeModuleType::banner, HomeModuleType::singer, HomeModuleType::album, HomeModuleType::song,
          HomeModuleType::certificate, HomeModuleType::download, HomeModuleType::ccp,
          HomeModuleType::unknown})
        QVERIFY2(types.contains(type), qPrintable(QString::number(type)));
    const auto group = std::find_if(modules.begin(), modules.end(),
                                    [](const HomeModule& m) { return m.more && m.more->groupid; });
    QVERIFY(group != modules.end());

    AlbumProvider albums = made<AlbumProvider>();
    const QList<AlbumBo> grouped = valueOf(finish(albums.albumsGroup(*group->more->groupid)));
    QVERIFY(!grouped.isEmpty());
    const AlbumDetailBo album = valueOf(finish(albums.album(grouped.first().id)));
    QCOMPARE(album.album.id, grouped.first().id);
    QVERIFY(!album.songs.isEmpty());

    SongProvider songs = made<SongProvider>();
    const QList<SongBo> newSongs = valueOf(finish(songs.newSongs()));
    QVERIFY(!newSongs.isEmpty());
    const QJsonObject status = _server.control("GET", QStringLiteral("status"));
    const QString membersOnly = status.value(QLatin1String("vipOnlySong")).toString();
    const SongDetailBo restricted = valueOf(finish(songs.detail(membersOnly)));
    QCOMPARE(restricted.id, membersOnly);
    QCOMPARE(restricted.listingpay, std::optional<qint64>(1));
    QVERIFY(!restricted.vip); // a detail never carries one, even though the reply does
    QVERIFY(restricted.path && restricted.path->startsWith(QStringLiteral("https://")));
    const SongDetailBo pathless =
        valueOf(finish(songs.detail(status.value(QLatin1String("pathlessSong")).toString())));
    QVERIFY(!pathless.path || pathless.path->isEmpty());
    QVERIFY(!valueOf(finish(songs.share(newSongs.first().id))).isEmpty());

    SingerProvider singers = made<SingerProvider>();
    const QList<SingerBo> all = valueOf(finish(singers.singers(QString())));
    QVERIFY(all.size() >= 30);
    const SingerDetailBo singer = valueOf(finish(singers.singer(all.first().id)));
    QCOMPARE(singer.singer.id, all.first().id);

    SearchProvider search = made<SearchProvider>();
    const SearchBo found = valueOf(finish(search.search(newSongs.first().name.left(2))));
    QVERIFY(!found.list.isEmpty() || !found.singer.isEmpty());

    UserProvider users = made<UserProvider>();
    const QList<VipRecordBo> plans = valueOf(finish(users.vipBuyList()));
    QVERIFY(!plans.isEmpty());
    QVERIFY(!valueOf(finish(users.vipSong(plans.first().id))).isEmpty());

    VersionProvider version = made<VersionProvider>();
    QCOMPARE(valueOf(finish(version.checkUpdate())).type, 0);

    QVERIFY2(_doors->events.isEmpty(), qPrintable(_doors->events.join(QLatin1Char('|'))));
}

void ApiDevserverTest::signedInOperations() {
    _signIn(QStringLiteral("9002"));
    UserProvider users = made<UserProvider>();
    QCOMPARE(valueOf(finish(users.info())).id, QStringLiteral("9002"));

    SongProvider songs = made<SongProvider>();
    AlbumProvider albums = made<AlbumProvider>();
    const QList<SongBo> newSongs = valueOf(finish(songs.newSongs()));
    const QString songId = newSongs.first().id;

    // Liking is adding to the album "2".
    QCOMPARE(valueOf(finish(songs.isLike(songId))), false);
    QCOMPARE(valueOf(finish(albums.likeMusic(songId))), QString());
    QCOMPARE(valueOf(finish(songs.isLike(songId))), true);
    valueOf(finish(albums.unlikeMusic(songId)));
    QCOMPARE(valueOf(finish(songs.isLike(songId))), false);

    // An album of one's own: create, add, find, remove, delete.
    const QString albumId = valueOf(finish(albums.addAlbum(QStringLiteral("\ue264\ue2a3 mine"))));
    QVERIFY(!albumId.isEmpty());
    valueOf(finish(albums.addMusic(albumId, songId)));
    const QList<AlbumBo> created = valueOf(finish(albums.createdAlbum()));
    QVERIFY(std::any_of(created.begin(), created.end(), [&](const AlbumBo& a) { return a.id == albumId; }));
    AlbumDetailBo mine = valueOf(finish(albums.album(albumId)));
    QCOMPARE(mine.album.userid, QStringLiteral("9002"));
    QCOMPARE(mine.songs.size(), 1);
    QCOMPARE(mine.songs.first().id, songId);
    valueOf(finish(albums.removeMusic(mine.album.idsText(), songId)));
    QVERIFY(valueOf(finish(albums.album(albumId))).songs.isEmpty());

    // Favourites of someone else's album, seen on the Me page.
    const AlbumDetailBo other = valueOf(finish(albums.album(QStringLiteral("1001"))));
    valueOf(finish(albums.favorite(other.album.idsText())));
    const QList<MeAlbumBo> groups = valueOf(finish(albums.userAlbum()));
    const auto favourites =
        std::find_if(groups.begin(), groups.end(), [](const MeAlbumBo& g) { return g.type == 1; });
    QVERIFY(favourites != groups.end());
    QVERIFY(std::any_of(favourites->list.begin(), favourites->list.end(),
                        [&](const AlbumBo& a) { return a.id == other.album.id; }));
    QCOMPARE(valueOf(finish(albums.album(QStringLiteral("1001")))).album.isfavorite,
             std::optional<QString>(QStringLiteral("2")));
    valueOf(finish(albums.unFavorite(other.album.idsText())));

    valueOf(finish(albums.deleteCreated(albumId)));
    const QList<AlbumBo> after = valueOf(finish(albums.createdAlbum()));
    QVERIFY(std::none_of(after.begin(), after.end(), [&](const AlbumBo& a) { return a.id == albumId; }));

    const SongDetailBo download = valueOf(finish(songs.download(songId)));
    QVERIFY(download.path && !download.path->isEmpty());
    QVERIFY2(_doors->events.isEmpty(), qPrintable(_doors->events.join(QLatin1Char('|'))));
}

void ApiDevserverTest::bodiesAsTheServiceReceivedThem() {
    _signIn(QStringLiteral("9001"));
    AlbumProvider albums = made<AlbumProvider>();
    const QString albumId = valueOf(finish(albums.addAlbum(QStringLiteral("order"))));
    _server.control("DELETE", QStringLiteral("log"));
    valueOf(finish(albums.addMusic(albumId, QStringLiteral("3001"))));
    valueOf(finish(albums.removeMusic(albumId, QStringLiteral("3001"))));
    valueOf(finish(albums.likeMusic(QStringLiteral("3002"))));
    valueOf(finish(albums.unlikeMusic(QStringLiteral("3002"))));

    const QJsonArray log = _log();
    QStringList seen;
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        if (request.value(QLatin1String("method")).toString() != QLatin1String("POST"))
            continue;
        QStringList keys;
        for (const QJsonValue& key : request.value(QLatin1String("keys")).toArray())
            keys.append(key.toString());
        seen.append(request.value(QLatin1String("path")).toString() + QLatin1Char(' ') +
                    keys.join(QLatin1Char(',')));
    }
    const QString common = QStringLiteral("deviceid,platform,appversion,token,userid");
    QCOMPARE(seen, (QStringList{
                       QStringLiteral("/Palbum/addmusic songid,albumid,") + common,
                       QStringLiteral("/Palbum/deleteAlbumMusic songid,albumid,") + common,
                       QStringLiteral("/Palbum/addmusic songid,albumid,") + common,
                       QStringLiteral("/Palbum/removeLikeAlbum songid,") + common,
                   }));
    // Liking names the album "2".
    QVERIFY(log.at(2)
                .toObject()
                .value(QLatin1String("body"))
                .toString()
                .contains(QStringLiteral("\"albumid\":\"2\"")));
}

void ApiDevserverTest::signInGuardAgainstTheService() {
    _doors->onLogin = [this] { _signIn(QStringLiteral("9003")); };
    AlbumProvider albums = made<AlbumProvider>();
    const auto created = finish(albums.addAlbum(QStringLiteral("after sign-in")));
    QCOMPARE(_doors->logins, 1);
    QVERIFY(!valueOf(created).isEmpty());
    QCOMPARE(testsupport::session()->userId(), QStringLiteral("9003"));

    // Declined: nothing is sent.
    UserUtil::logoutMute();
    _doors->onLogin = nullptr;
    _server.control("DELETE", QStringLiteral("log"));
    const auto declined = finish(albums.addAlbum(QStringLiteral("never")));
    QVERIFY(declined.has_value() && !declined->has_value());
    QCOMPARE(_doors->logins, 2);
    QVERIFY(_log().isEmpty());
    QVERIFY(_doors->dialogs.isEmpty() && _doors->toasts.isEmpty());
}

void ApiDevserverTest::serviceFaults_data() {
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("code"); // of the failure handed to a caller that asks for it
    QTest::addColumn<QStringList>("shown");

    const auto fault = [](const char* kind, QJsonObject extra = {}) {
        extra.insert(QStringLiteral("path"), QStringLiteral("/pcsong/getNewSong"));
        extra.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
        extra.insert(QStringLiteral("times"), 0);
        return extra;
    };
    const QStringList toast{systemErrorToast()};
    constexpr int decoding = 1000; // not an error kind with a code
    QTest::newRow("500") << fault("status", {{"status", 500}}) << 500 << toast;
    QTest::newRow("empty body") << fault("empty") << -2 << toast;
    QTest::newRow("malformed JSON") << fault("malformed") << decoding << toast;
    QTest::newRow("mistyped members") << fault("mistyped") << decoding << toast;
    QTest::newRow("errorCode 0 as a number") << fault("errorCode", {{"errorCode", 0}}) << decoding << toast;
    QTest::newRow("5 without msg") << fault("errorCode", {{"errorCode", "5"}}) << 5
                                   << QStringList{QStringLiteral("dialog:unknownError")};
    QTest::newRow("11") << fault("errorCode", {{"errorCode", "11"}, {"msg", "sign in"}}) << 11
                        << QStringList{QStringLiteral("dialog:sign in"), QStringLiteral("login")};
    QTest::newRow("12") << fault("errorCode", {{"errorCode", "12"}, {"msg", "quiet"}}) << 12 << QStringList();
    QTest::newRow("dropped connection") << fault("drop") << -1 << toast;
    QTest::newRow("a body without end") << fault("endless") << -1 << toast;
    QTest::newRow("a body without end, with a length of 1 GB")
        << fault("endless", {{"bytes", 1e9}, {"announce", true}}) << -1 << toast;
    QTest::newRow("gzip inflating past the limit")
        << fault("gzip", {{"bytes", double(ApiHttpClient::maxReplyBytes + 1024 * 1024)}}) << -1 << toast;
}

void ApiDevserverTest::serviceFaults() {
    QFETCH(QJsonObject, fault);
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    QVERIFY(_fault(fault).value(QLatin1String("ok")).toBool());
    SongProvider songs = made<SongProvider>();

    int thrownCode = 1000;
    bool threw = false;
    finish([](SongProvider& p, int& out, bool& threw) -> QCoro::Task<bool> {
        try {
            co_await p.postModel(
                [](const QJsonObject& r) { return BaseApiProvider::parseList<SongBo>(r, SongBo::fromJson); },
                QStringLiteral("/pcsong/getNewSong"), {.body = std::nullopt, .throwError = true});
        } catch (const Http200Error& error) {
            out = error.code();
            threw = true;
        } catch (const HttpNot200Error& error) {
            out = error.code();
            threw = true;
        } catch (const JsonDecodeError&) {
            threw = true;
        }
        co_return true;
    }(songs, thrownCode, threw));
    QVERIFY(threw);
    QCOMPARE(thrownCode, code);

    const auto result = finish(songs.newSongs());
    QVERIFY(result.has_value());
    QVERIFY(!result->has_value());
    QCOMPARE(_doors->events, shown);
}

void ApiDevserverTest::gzipCountsInflated_data() {
    QTest::addColumn<double>("inflated"); // 0: the reply as it is
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("taken");
    const double limit = double(ApiHttpClient::maxReplyBytes);
    QTest::newRow("the reply gzipped") << 0.0 << 0 << true;
    QTest::newRow("inflating to just under the limit") << limit - 64 * 1024 << 0 << true;
    // Qt's own guard looks at the ratio only past 10 MB, and at 40 to 1 or more.
    QTest::newRow("inflating past the limit, 1000 to 1") << limit + 64 * 1024 << 0 << false;
    QTest::newRow("inflating past the limit, 30 to 1") << limit * 2 << 30 << false;
}

void ApiDevserverTest::gzipCountsInflated() {
    QFETCH(double, inflated);
    QFETCH(int, ratio);
    QFETCH(bool, taken);
    QVERIFY(
        _fault(QJsonObject{
                   {"path", "/pcsong/getNewSong"}, {"kind", "gzip"}, {"bytes", inflated}, {"ratio", ratio}})
            .value(QLatin1String("ok"))
            .toBool());
    SongProvider songs = made<SongProvider>();
    const auto result = finish(songs.newSongs());
    QVERIFY(result.has_value());
    QCOMPARE(result->has_value(), taken);
    if (taken)
        QVERIFY(!(*result)->isEmpty());
    QCOMPARE(_doors->events, taken ? QStringList() : QStringList{systemErrorToast()});
}

void ApiDevserverTest::logoutMuteFromTheService() {
    _signIn(QStringLiteral("9002"));
    QVERIFY(_fault(QJsonObject{{"path", "/pcsong/getNewSong"}, {"kind", "logoutMute"}})
                .value(QLatin1String("ok"))
                .toBool());
    SongProvider songs = made<SongProvider>();
    const QList<SongBo> list = valueOf(finish(songs.newSongs()));
    QVERIFY(!list.isEmpty()); // the data still arrives
    QVERIFY(!UserUtil::isLogin());
    QVERIFY(!SharedUtil::getStringNullable(SharedKey::token));
    QVERIFY(_doors->events.isEmpty());
    // The next request goes without the session.
    _server.control("DELETE", QStringLiteral("log"));
    valueOf(finish(songs.newSongs()));
    const QString body = _log().first().toObject().value(QLatin1String("body")).toString();
    QVERIFY(!body.contains(QStringLiteral("token")));
    QVERIFY(!body.contains(QStringLiteral("userid")));
}

void ApiDevserverTest::serverThatNeverAnswers() {
    QVERIFY(
        _fault(QJsonObject{{"path", "/home/getVersion"}, {"kind", "delay"}, {"delayMs", 8000}, {"times", 1}})
            .value(QLatin1String("ok"))
            .toBool());
    VersionProvider version = made<VersionProvider>();
    QElapsedTimer clock;
    clock.start();
    int code = 0;
    QString message;
    finish([](VersionProvider& p, int& code, QString& message) -> QCoro::Task<bool> {
        try {
            co_await p.postModel(VersionBo::fromJson, QStringLiteral("/home/getVersion"),
                                 {.body = std::nullopt, .throwError = true});
        } catch (const HttpNot200Error& error) {
            code = error.code();
            message = error.message();
        }
        co_return true;
    }(version, code, message));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(code, -1);
    QVERIFY2(message.contains(QStringLiteral("waiting for the response")), qPrintable(message));
    QVERIFY2(elapsed >= 4900 && elapsed < 7000, qPrintable(QString::number(elapsed)));
}

void ApiDevserverTest::untrustedCertificate() {
    const QByteArray ca = qgetenv("TAVELO_CA_FILE");
    qunsetenv("TAVELO_CA_FILE");
    SongProvider songs = made<SongProvider>(); // made without the service's authority
    qputenv("TAVELO_CA_FILE", ca);
    _server.control("DELETE", QStringLiteral("log"));

    const auto result = finish(songs.newSongs());
    QVERIFY(result.has_value() && !result->has_value());
    QCOMPARE(_doors->events, QStringList{systemErrorToast()});
    // The TLS handshake failed: no request reached the service.
    QVERIFY(_log().isEmpty());
}

TAVELO_TEST_GUILESS_MAIN(ApiDevserverTest)
#include "tst_ApiDevserver.moc"
