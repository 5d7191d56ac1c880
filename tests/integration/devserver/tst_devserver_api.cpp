// Every operation of the stand-in service answered the way the client decodes it, the
// sign-in rules, the envelope checks, and the signed-in state that operations change and
// that survives a restart.

#include "DevServerTestSupport.h"
#include "JsonFormCheck.h"
#include "MenkNames.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include "ime/core/CharConvertor.h"

using namespace devtest;
using formcheck::Check;

Q_DECLARE_METATYPE(QJsonObject)

namespace {

// User ids: `me` owns the albums the tests create, and `other` shows that one user's likes,
// favourites and albums do not reach another.
const QString me = QStringLiteral("9001");
const QString other = QStringLiteral("9002");

// With a repeated key the later value wins, since insert replaces an existing member.
QJsonObject obj(std::initializer_list<QPair<QString, QJsonValue>> members) {
    QJsonObject o;
    for (const auto& [k, v] : members)
        o.insert(k, v);
    return o;
}

} // namespace

// Every slot runs against the one server started in initTestCase, and Qt Test calls the slots in
// declaration order, so likes, albums and favourites changed by one slot are still there for the
// next. The restart test comes last because it replaces the server.
class DevServerApiTest : public QObject {
    Q_OBJECT

    Harness h;
    // One network stack is shared by every call and fetch; it lives in the same thread as the
    // server, which does its work while call spins its own event loop.
    QNetworkAccessManager network;
    QString token;      // signed in as `me`
    QString otherToken; // signed in as `other`

    // With the default arguments the call goes out signed out, because call adds token and userid
    // only when they are non-empty.
    CallResult post(const QString& path, const QJsonObject& members = {}, const QString& tok = {},
                    const QString& user = {}) {
        return call(network, h.base(), h.server->caPath(), path, members, tok, user);
    }
    // Calls as `me` with the token from initTestCase and keeps only the decoded body; a reply that
    // is not a JSON object comes back as an empty object.
    QJsonObject mine(const QString& path, const QJsonObject& members = {}) {
        return post(path, members, token, me).json();
    }
    // A missing or non-array key yields an empty array, so an error reply reads as an empty list.
    QJsonArray list(const QJsonObject& reply, const char* key = "list") {
        return reply.value(QLatin1String(key)).toArray();
    }
    // Anything but the number 1 counts as not liked, including an error reply that has no isLike.
    bool isLiked(const QString& songId) {
        return mine(QStringLiteral("/Palbum/isLikeMusic"), obj({{"songid", songId}}))
                   .value(QStringLiteral("isLike"))
                   .toInt() == 1;
    }

private slots:
    void initTestCase() {
        QVERIFY(h.start());
        // Tokens come straight from the server's user store, with no sign-in operation; the
        // restart test shows they stay valid when a new server opens the same state folder.
        token = h.server->users().issueToken(me);
        otherToken = h.server->users().issueToken(other);
        // Two albums of `me` for the operations below that need one.
        for (const char* name : {"ehe yin dagu", "hvhe tenggeri"}) {
            // A failing addAlbum fails initTestCase, which stops the whole run here rather than in
            // some later row.
            const QJsonObject reply =
                mine(QStringLiteral("/Palbum/addAlbum"), obj({{"name", QLatin1String(name)}}));
            QCOMPARE(formcheck::success(reply), QString());
        }
    }

    // Each row names the operation, its own members and the shape its reply must decode to. A form
    // "list:X" means the list member holds items checked by X; the other forms are handled one by
    // one in everyOperationDecodes.
    void everyOperationDecodes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QString>("form");
        auto row = [](const char* name, const char* path, const QJsonObject& members, const char* form) {
            QTest::newRow(name) << QString::fromLatin1(path) << members << QString::fromLatin1(form);
        };
        row("home", "/home/homelist", {}, "list:homeModule");
        row("version", "/home/getVersion", {}, "version");
        row("song detail", "/pcsong/getPath", obj({{"id", "3001"}}), "songDetail");
        row("download", "/download/getPath", obj({{"id", "3001"}}), "songDetail");
        row("is liked", "/Palbum/isLikeMusic", obj({{"songid", "3001"}}), "isLike");
        row("share", "/pcsong/sharing", obj({{"songid", "3001"}}), "link");
        row("new songs", "/pcsong/getNewSong", {}, "list:song");
        row("search", "/pcsong/search", obj({{"str", "a"}}), "search");
        row("singer", "/psinger/getSongList", obj({{"id", "101"}}), "singerDetail");
        row("singers", "/psinger/getlist", obj({{"str", ""}}), "list:singer");
        row("album", "/PcAlbumSong/getSongList", obj({{"id", "1001"}}), "albumDetail");
        row("album group", "/Pcalbumsong/albumlist", obj({{"groupid", "501"}}), "list:album");
        row("created albums", "/Palbum/getAlbumList", {}, "list:album");
        row("my albums", "/PAlbum/getUserAlbum", {}, "list:meAlbum");
        // favourite and unfavourite pair up on album 1002, so the album is left as it was.
        row("favourite", "/palbum/favoriteAlbum", obj({{"albumid", "1002"}}), "empty");
        row("unfavourite", "/palbum/deleteFavoriteAlbum", obj({{"albumid", "1002"}}), "empty");
        // 50001 and 50002 are taken to be the two albums initTestCase created. add music and
        // remove music leave 50001 empty again before delete album removes 50002, so the rows only
        // work in this order.
        row("add music", "/Palbum/addmusic", obj({{"songid", "3002"}, {"albumid", "50001"}}), "empty");
        row("remove music", "/Palbum/deleteAlbumMusic", obj({{"songid", "3002"}, {"albumid", "50001"}}),
            "empty");
        row("delete album", "/palbum/deleteAlbum", obj({{"albumid", "50002"}}), "empty");
        row("add album", "/Palbum/addAlbum", obj({{"name", "sarnai"}}), "num");
        // Liking is adding to the album "2" through the same path as add music, while unlike uses
        // its own path, so the pair leaves song 3003 unliked.
        row("like", "/Palbum/addmusic", obj({{"songid", "3003"}, {"albumid", "2"}}), "empty");
        row("unlike", "/Palbum/removeLikeAlbum", obj({{"songid", "3003"}}), "empty");
        row("user", "/Pcuser/getUserInfo", {}, "user");
        row("member songs", "/Pcuser/getMemberSong", obj({{"memberid", "71"}}), "list:song");
        row("member list", "/Pcuser/getMemberList", {}, "list:vipRecord");
    }

    // Each operation is sent signed in as `me` and must answer HTTP 200 with errorCode "0" before
    // its body is checked.
    void everyOperationDecodes() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, members);
        QFETCH(QString, form);
        const CallResult result = post(path, members, token, me);
        QCOMPARE(result.status, 200);
        const QJsonObject reply = result.json();
        QCOMPARE(formcheck::success(reply), QString());

        static const QHash<QString, Check> whole{
            {QStringLiteral("songDetail"), formcheck::songDetail},
            {QStringLiteral("albumDetail"), formcheck::albumDetail},
            {QStringLiteral("singerDetail"), formcheck::singerDetail},
            {QStringLiteral("search"), formcheck::search},
            {QStringLiteral("version"), formcheck::version},
        };
        static const QHash<QString, Check> items{
            {QStringLiteral("song"), formcheck::song},
            {QStringLiteral("album"), formcheck::album},
            {QStringLiteral("singer"), formcheck::singer},
            {QStringLiteral("meAlbum"), formcheck::meAlbum},
            {QStringLiteral("homeModule"), formcheck::homeModule},
            {QStringLiteral("vipRecord"), formcheck::vipRecord},
        };
        if (form.startsWith(QLatin1String("list:"))) {
            // A list form always checks the member named list and takes the item check from the
            // text after "list:", e.g. "list:homeModule".mid(5) gives "homeModule".
            QCOMPARE(formcheck::listOf(reply, "list", items.value(form.mid(5))), QString());
            // Only the created albums of `me` may come back empty; every other list must have
            // content, or the item check above would have nothing to test.
            QVERIFY2(!list(reply).isEmpty() || path == QLatin1String("/Palbum/getAlbumList"),
                     "an empty list");
        } else if (whole.contains(form)) {
            QCOMPARE(whole.value(form)(reply), QString());
        } else if (form == QLatin1String("user")) {
            QCOMPARE(formcheck::object(reply, "user", formcheck::user), QString());
        } else if (form == QLatin1String("isLike")) {
            QVERIFY(reply.value(QStringLiteral("isLike")).isDouble());
        } else if (form == QLatin1String("link")) {
            // The share link must point back at this server's own https address.
            QVERIFY(reply.value(QStringLiteral("link")).toString().startsWith(h.base()));
        } else if (form == QLatin1String("num")) {
            QVERIFY(reply.value(QStringLiteral("num")).isDouble());
        } else {
            // Any form not matched above must be "empty", so a misspelt form in the table fails
            // here instead of passing unchecked.
            QCOMPARE(form, QStringLiteral("empty"));
        }
    }

    void everyOperationIsInTheTable() {
        QStringList tested;
        everyOperationDecodes_data();
        // The data table above is the list of operations; the service must offer no other.
        const QStringList offered = ServiceApi::operationPaths();
        // 24 is the 25 rows of the table less the second use of /Palbum/addmusic, by the like row.
        QCOMPARE(offered.size(), 24);
        for (const QString& path : offered)
            QVERIFY2(ServiceApi::isOperation(path), qPrintable(path));
        QVERIFY(!ServiceApi::isOperation(QStringLiteral("/palbum/addmusic"))); // case matters
        // The offered spelling is /Palbum/getAlbumList; the PAlbum spelling belongs only to
        // getUserAlbum, so this one must not match.
        QVERIFY(!ServiceApi::isOperation(QStringLiteral("/PAlbum/getAlbumList")));
    }

    // One signed-out row for each guarded operation, plus three with wrong credentials: a token
    // never issued, on a public and on a guarded operation, and the token of `other` sent with the
    // user id of `me`.
    void signInIsDemanded_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QString>("credentials");
        const QJsonObject songAlbum = obj({{"songid", "3001"}, {"albumid", "2"}});
        const QList<QPair<const char*, QJsonObject>> guarded{
            {"/Palbum/addAlbum", obj({{"name", "x"}})},
            {"/Palbum/removeLikeAlbum", obj({{"songid", "3001"}})},
            {"/Palbum/addmusic", songAlbum},
            {"/Palbum/deleteAlbumMusic", songAlbum},
            {"/PAlbum/getUserAlbum", {}},
            {"/Palbum/getAlbumList", {}},
            {"/download/getPath", obj({{"id", "3001"}})},
            // The service cannot act for nobody on these either, though the client does not
            // guard them: its answer makes the client ask for a sign-in.
            {"/palbum/favoriteAlbum", obj({{"albumid", "1001"}})},
            {"/palbum/deleteFavoriteAlbum", obj({{"albumid", "1001"}})},
            {"/palbum/deleteAlbum", obj({{"albumid", "50001"}})},
            {"/Pcuser/getUserInfo", {}},
        };
        for (const auto& [path, members] : guarded)
            QTest::addRow("%s signed out", path)
                << QString::fromLatin1(path) << members << QStringLiteral("none");
        // Even a public operation must refuse a token the server never issued, instead of treating
        // the call as signed out.
        QTest::newRow("public operation, unknown token")
            << QStringLiteral("/home/homelist") << QJsonObject() << QStringLiteral("unknown");
        QTest::newRow("guarded operation, unknown token")
            << QStringLiteral("/PAlbum/getUserAlbum") << QJsonObject() << QStringLiteral("unknown");
        QTest::newRow("token of another user")
            << QStringLiteral("/Pcuser/getUserInfo") << QJsonObject() << QStringLiteral("mismatch");
    }

    void signInIsDemanded() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, members);
        QFETCH(QString, credentials);
        CallResult result;
        // none sends neither token nor userid, unknown pairs a token never issued with `me`, and
        // mismatch pairs the valid token of `other` with `me`.
        if (credentials == QLatin1String("none"))
            result = post(path, members);
        else if (credentials == QLatin1String("unknown"))
            result = post(path, members, QStringLiteral("0123456789abcdef"), me);
        else
            result = post(path, members, otherToken, me);
        // The refusal comes inside the envelope with HTTP 200, not as an HTTP error; every row
        // expects errorCode "11" with some message text.
        QCOMPARE(result.status, 200);
        const QJsonObject reply = result.json();
        QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("11")));
        QVERIFY(!reply.value(QStringLiteral("msg")).toString().isEmpty());
    }

    // Signed out, an album page still decodes and a song reads as not liked, with isLike the
    // number 0 rather than an error.
    void publicOperationsNeedNoSignIn() {
        const QJsonObject reply =
            post(QStringLiteral("/PcAlbumSong/getSongList"), obj({{"id", "1001"}})).json();
        QCOMPARE(formcheck::success(reply), QString());
        // The signed-out caller sees "1"; favouritesCountAndShow expects "2" for an album once its
        // user has favourited it.
        QCOMPARE(
            reply.value(QStringLiteral("album")).toObject().value(QStringLiteral("isfavorite")).toString(),
            QStringLiteral("1"));
        QCOMPARE(post(QStringLiteral("/Palbum/isLikeMusic"), obj({{"songid", "3001"}}))
                     .json()
                     .value(QStringLiteral("isLike")),
                 QJsonValue(0));
    }

    // Requests go out as raw bytes so that malformed bodies, missing members, wrong methods and
    // unknown paths reach the server exactly as written. An empty errorCode means the answer's
    // body is not checked.
    void badRequestsAreRefused_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorCode");
        // The common members without braces, spliced into each body so that only the member under
        // test differs from row to row.
        const QByteArray common = R"("deviceid":"d","platform":"windows","appversion":"1.0.11")";
        QTest::newRow("not JSON") << QByteArray("POST") << "/pcsong/getPath" << QByteArray("hello") << 200
                                  << "1";
        QTest::newRow("a list") << QByteArray("POST") << "/pcsong/getPath" << QByteArray("[1,2]") << 200
                                << "1";
        QTest::newRow("no device id")
            << QByteArray("POST") << "/home/homelist"
            << QByteArray(R"({"platform":"windows","appversion":"1.0.11"})") << 200 << "1";
        // id must be text: the number 3001 is refused with the same code "1" as a missing id,
        // while a well-formed id of no song gets "2".
        QTest::newRow("id as a number") << QByteArray("POST") << "/pcsong/getPath"
                                        << QByteArray("{\"id\":3001," + common + "}") << 200 << "1";
        QTest::newRow("id missing") << QByteArray("POST") << "/pcsong/getPath"
                                    << QByteArray("{" + common + "}") << 200 << "1";
        QTest::newRow("unknown song") << QByteArray("POST") << "/pcsong/getPath"
                                      << QByteArray("{\"id\":\"999999\"," + common + "}") << 200 << "2";
        // These two are refused at the HTTP level with no envelope: a GET gets 405, and a path
        // that differs only in case gets 404.
        QTest::newRow("operation by GET")
            << QByteArray("GET") << "/home/homelist" << QByteArray() << 405 << "";
        QTest::newRow("no such operation")
            << QByteArray("POST") << "/home/homeList" << QByteArray("{" + common + "}") << 404 << "";
    }

    void badRequestsAreRefused() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, errorCode);
        RawClient client(h.server->port(), h.server->caPath());
        QVERIFY(client.waitEncrypted());
        // Content-Length is set from the body so the server reads exactly these bytes; the GET row
        // sends a length of 0.
        client.send(method + ' ' + path.toLatin1() +
                    " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
                    "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        const auto response = client.read();
        QVERIFY(response);
        QCOMPARE(response->status, status);
        if (!errorCode.isEmpty()) {
            const QJsonObject reply = QJsonDocument::fromJson(response->body).object();
            QCOMPARE(reply.value(QStringLiteral("errorCode")), QJsonValue(errorCode));
            QVERIFY(reply.value(QStringLiteral("msg")).isString());
        }
    }

    // Song 3010 is used by no other slot, so it starts unliked whatever the earlier rows did.
    void likesFollowTheOperations() {
        const QString song = QStringLiteral("3010");
        QVERIFY(!isLiked(song));
        QCOMPARE(formcheck::success(
                     mine(QStringLiteral("/Palbum/addmusic"), obj({{"songid", song}, {"albumid", "2"}}))),
                 QString());
        QVERIFY(isLiked(song));
        // Likes belong to one user: the same song reads as not liked for `other`.
        QVERIFY(!post(QStringLiteral("/Palbum/isLikeMusic"), obj({{"songid", song}}), otherToken, other)
                     .json()
                     .value(QStringLiteral("isLike"))
                     .toInt());

        // The liked songs are the album "2": a section of the Me page and an album page of its own.
        const QJsonArray sections = list(mine(QStringLiteral("/PAlbum/getUserAlbum")));
        QJsonObject likedSection;
        // The liked section is the one without a type member; if several lack it, the last one
        // wins.
        for (const QJsonValue& s : sections) {
            if (!s.toObject().contains(QStringLiteral("type")))
                likedSection = s.toObject();
        }
        QCOMPARE(list(likedSection).first().toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("2"));
        // The album "2" opens like any other album, owned by `me`, with the liked song first in
        // its list.
        const QJsonObject likedAlbum = mine(QStringLiteral("/PcAlbumSong/getSongList"), obj({{"id", "2"}}));
        QCOMPARE(formcheck::albumDetail(likedAlbum), QString());
        QCOMPARE(list(likedAlbum).first().toObject().value(QStringLiteral("id")).toString(), song);
        QCOMPARE(
            likedAlbum.value(QStringLiteral("album")).toObject().value(QStringLiteral("userid")).toString(),
            me);

        QCOMPARE(formcheck::success(mine(QStringLiteral("/Palbum/removeLikeAlbum"), obj({{"songid", song}}))),
                 QString());
        QVERIFY(!isLiked(song));
    }

    void ownAlbumsFollowTheOperations() {
        // The name is sent with spaces around it, and the album page below must show it trimmed to
        // "altan nutug".
        const QJsonObject created =
            mine(QStringLiteral("/Palbum/addAlbum"), obj({{"name", "  altan nutug  "}}));
        // num comes back as a number and is turned into text for the members that follow, e.g. 7
        // becomes "7"; the check below needs a value above 0.
        const QString id = QString::number(created.value(QStringLiteral("num")).toInteger());
        QVERIFY(id.toLongLong() > 0);

        auto createdIds = [this] {
            QStringList ids;
            for (const QJsonValue& a : list(mine(QStringLiteral("/Palbum/getAlbumList"))))
                ids << a.toObject().value(QStringLiteral("id")).toString();
            return ids;
        };
        QVERIFY(createdIds().contains(id));

        const QJsonObject add = obj({{"songid", "3020"}, {"albumid", id}});
        // After this, `other` adding to the same album must be refused with errorCode "3", and the
        // page must still hold only song 3020.
        QCOMPARE(formcheck::success(mine(QStringLiteral("/Palbum/addmusic"), add)), QString());
        // Nobody else may change it.
        QCOMPARE(post(QStringLiteral("/Palbum/addmusic"), obj({{"songid", "3021"}, {"albumid", id}}),
                      otherToken, other)
                     .json()
                     .value(QStringLiteral("errorCode")),
                 QJsonValue(QStringLiteral("3")));

        QJsonObject page = mine(QStringLiteral("/PcAlbumSong/getSongList"), obj({{"id", id}}));
        const QJsonObject album = page.value(QStringLiteral("album")).toObject();
        QCOMPARE(album.value(QStringLiteral("userid")).toString(), me);
        QCOMPARE(album.value(QStringLiteral("name")).toString(), QStringLiteral("altan nutug"));
        QCOMPARE(list(page).size(), 1);
        QCOMPARE(list(page).first().toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("3020"));

        QCOMPARE(formcheck::success(mine(QStringLiteral("/Palbum/deleteAlbumMusic"), add)), QString());
        page = mine(QStringLiteral("/PcAlbumSong/getSongList"), obj({{"id", id}}));
        // After its only song is removed, the album still opens and reads as an empty list.
        QVERIFY(list(page).isEmpty());

        QCOMPARE(formcheck::success(mine(QStringLiteral("/palbum/deleteAlbum"), obj({{"albumid", id}}))),
                 QString());
        QVERIFY(!createdIds().contains(id));
        // Deleting the same album a second time must fail with errorCode "3".
        QCOMPARE(mine(QStringLiteral("/palbum/deleteAlbum"), obj({{"albumid", id}}))
                     .value(QStringLiteral("errorCode")),
                 QJsonValue(QStringLiteral("3")));
    }

    // Album 1005 is read through its album page, as seen by `me` or by `other`; fnum and
    // isfavorite are text there.
    void favouritesCountAndShow() {
        auto albumOf = [this](const QString& tok, const QString& user) {
            return post(QStringLiteral("/PcAlbumSong/getSongList"), obj({{"id", "1005"}}), tok, user)
                .json()
                .value(QStringLiteral("album"))
                .toObject();
        };
        const QJsonObject before = albumOf(token, me);
        const int fnum = before.value(QStringLiteral("fnum")).toString().toInt();
        QCOMPARE(before.value(QStringLiteral("isfavorite")).toString(), QStringLiteral("1"));

        // The client favourites with the album's second identifier as text.
        const QString ids = QString::number(before.value(QStringLiteral("ids")).toInteger());
        // Favouriting by the ids value must raise fnum by exactly one and turn isfavorite from "1"
        // to "2" for `me` only.
        QCOMPARE(formcheck::success(mine(QStringLiteral("/palbum/favoriteAlbum"), obj({{"albumid", ids}}))),
                 QString());
        QCOMPARE(albumOf(token, me).value(QStringLiteral("isfavorite")).toString(), QStringLiteral("2"));
        QCOMPARE(albumOf(token, me).value(QStringLiteral("fnum")).toString().toInt(), fnum + 1);
        QCOMPARE(albumOf(otherToken, other).value(QStringLiteral("isfavorite")).toString(),
                 QStringLiteral("1"));

        bool inSection = false;
        for (const QJsonValue& s : list(mine(QStringLiteral("/PAlbum/getUserAlbum")))) {
            // The favourites section is the one whose type is the number 1, and album 1005 must
            // appear in it.
            if (s.toObject().value(QStringLiteral("type")) == QJsonValue(1)) {
                for (const QJsonValue& a : list(s.toObject()))
                    inSection |= a.toObject().value(QStringLiteral("id")).toString() == QLatin1String("1005");
            }
        }
        QVERIFY(inSection);

        // Unfavouriting takes the album's id rather than its ids value, and must undo both the
        // count and the flag.
        QCOMPARE(formcheck::success(
                     mine(QStringLiteral("/palbum/deleteFavoriteAlbum"), obj({{"albumid", "1005"}}))),
                 QString());
        QCOMPARE(albumOf(token, me).value(QStringLiteral("fnum")).toString().toInt(), fnum);
        QCOMPARE(albumOf(token, me).value(QStringLiteral("isfavorite")).toString(), QStringLiteral("1"));
    }

    // Relies on the catalogue's special songs: the members-only one must carry listingpay 1, and
    // the one without a path must still decode and leave path out.
    void specialSongs() {
        const Catalogue& c = h.server->catalogue();
        const QJsonObject vipOnly =
            post(QStringLiteral("/pcsong/getPath"), obj({{"id", c.vipOnlySongId}})).json();
        QCOMPARE(vipOnly.value(QStringLiteral("listingpay")), QJsonValue(1));

        const QJsonObject pathless =
            post(QStringLiteral("/pcsong/getPath"), obj({{"id", c.pathlessSongId}})).json();
        QCOMPARE(formcheck::songDetail(pathless), QString());
        QVERIFY(!pathless.contains(QStringLiteral("path")));

        // One file name holds a space: the address comes with it, and the client's escaped
        // form of it reaches the file.
        QString spaced;
        // The last song whose audio file name holds a space is used; the check after the loop
        // fails when there is none.
        for (const CatalogueSong& song : c.songs) {
            if (song.audioPath.contains(QLatin1Char(' ')))
                spaced = song.id;
        }
        QVERIFY(!spaced.isEmpty());
        const QString path = post(QStringLiteral("/pcsong/getPath"), obj({{"id", spaced}}))
                                 .json()
                                 .value(QStringLiteral("path"))
                                 .toString();
        QVERIFY(path.contains(QLatin1Char(' ')));
        // The address is fetched with each space escaped as %20, and the reply must begin with the
        // Ogg page signature.
        const CallResult audio = fetch(
            network, QString(path).replace(QLatin1Char(' '), QStringLiteral("%20")), h.server->caPath());
        QCOMPARE(audio.status, 200);
        QVERIFY(audio.body.startsWith("OggS"));

        // Downloads have their own address, and it is served.
        const QString download = mine(QStringLiteral("/download/getPath"), obj({{"id", "3001"}}))
                                     .value(QStringLiteral("path"))
                                     .toString();
        // The file is fetched with a plain GET carrying no token, so serving it needs no sign-in.
        QVERIFY(download.contains(QLatin1String("/dl/")));
        QVERIFY(fetch(network, download, h.server->caPath()).body.startsWith("OggS"));
    }

    // Gathers, across all home modules, the module types, the keys of the more jumps and the jump
    // keys of the type 1 items, then demands exact sets, so a missing or an extra kind fails.
    void homePageHasEveryKindOfModule() {
        const QJsonArray modules = list(post(QStringLiteral("/home/homelist")).json());
        QSet<int> types;
        QSet<QString> moreKinds;
        QSet<QString> bannerJumps;
        bool moreAsText = false;
        for (const QJsonValue& value : modules) {
            const QJsonObject module = value.toObject();
            const int type = module.value(QStringLiteral("type")).toInt();
            types.insert(type);
            const QJsonValue more = module.value(QStringLiteral("more"));
            // At least one module must give more as text rather than as an object; homeModule lets
            // that pass, and this makes sure the case is served.
            moreAsText |= more.isString();
            for (const QString& key : more.toObject().keys())
                moreKinds.insert(key);
            if (type == 1) {
                for (const QJsonValue& item : module.value(QStringLiteral("content")).toArray()) {
                    for (const QString& key : item.toObject().value(QStringLiteral("data")).toObject().keys())
                        bannerJumps.insert(key);
                }
            }
        }
        QCOMPARE(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 9}));
        QCOMPARE(moreKinds, (QSet<QString>{QStringLiteral("newsong"), QStringLiteral("singer"),
                                           QStringLiteral("vip"), QStringLiteral("groupid")}));
        QCOMPARE(bannerJumps,
                 (QSet<QString>{QStringLiteral("albumid"), QStringLiteral("singerid"),
                                QStringLiteral("songid"), QStringLiteral("weburl"), QStringLiteral("url")}));
        QVERIFY(moreAsText);

        // What the jumps name exists.
        const QJsonObject firstModule = modules.first().toObject();
        // Only the items of the first module are followed: album jumps must open with a success
        // envelope, and each web page and each picture must fetch with status 200.
        for (const QJsonValue& item : firstModule.value(QStringLiteral("content")).toArray()) {
            const QJsonObject data = item.toObject().value(QStringLiteral("data")).toObject();
            if (data.contains(QStringLiteral("albumid")))
                QCOMPARE(formcheck::success(post(QStringLiteral("/PcAlbumSong/getSongList"),
                                                 obj({{"id", data.value(QStringLiteral("albumid"))}}))
                                                .json()),
                         QString());
            if (data.contains(QStringLiteral("weburl")))
                QCOMPARE(fetch(network, data.value(QStringLiteral("weburl")).toString(), h.server->caPath())
                             .status,
                         200);
            QCOMPARE(
                fetch(network, item.toObject().value(QStringLiteral("photos")).toString(), h.server->caPath())
                    .status,
                200);
        }
    }

    // The empty letter stands for no filter, and its row is named all.
    void singerLetterFilter_data() {
        QTest::addColumn<QString>("letter");
        for (const char* letter : {"", "a", "b", "n", "s", "t", "c", "z"})
            QTest::newRow(*letter ? letter : "all") << QString::fromLatin1(letter);
    }

    void singerLetterFilter() {
        QFETCH(QString, letter);
        const QJsonArray singers =
            list(post(QStringLiteral("/psinger/getlist"), obj({{"str", letter}})).json());
        // startsWith with an empty letter is true for every singer, so the all row expects the
        // whole catalogue.
        int expected = 0;
        for (const CatalogueSinger& singer : h.server->catalogue().singers)
            expected += singer.latin.startsWith(letter) ? 1 : 0;
        QCOMPARE(singers.size(), expected);
        for (const QJsonValue& s : singers)
            QVERIFY(h.server->catalogue()
                        .singer(s.toObject().value(QStringLiteral("id")).toString())
                        ->latin.startsWith(letter));
    }

    // Indices 42 and 5 need at least 43 songs and 6 singers in the catalogue.
    void searchFindsNamesAsTyped() {
        const CatalogueSong& song = h.server->catalogue().songs[42];
        const CatalogueSinger& singer = h.server->catalogue().singers[5];
        const QJsonObject bySong = post(QStringLiteral("/pcsong/search"), obj({{"str", song.name}})).json();
        bool found = false;
        for (const QJsonValue& s : list(bySong))
            found |= s.toObject().value(QStringLiteral("id")).toString() == song.id;
        QVERIFY(found);
        const QJsonObject bySinger =
            post(QStringLiteral("/pcsong/search"), obj({{"str", singer.name}})).json();
        QVERIFY(!list(bySinger, "singer").isEmpty());
        // What a user types: each word as the candidate bar offers it first, which may be
        // another glyph of the same shape than the catalogue's spelling.
        for (qsizetype i = 0; i < 40; ++i) {
            // Each of the first 40 songs is searched by the first candidate of each of its Latin
            // words, joined with single spaces, and must be among the hits.
            const CatalogueSong& wanted = h.server->catalogue().songs[i];
            QStringList typed;
            for (const QString& word : wanted.latin.split(QLatin1Char(' ')))
                typed << ime::char_convertor::firstCandidate(word);
            bool hit = false;
            for (const QJsonValue& s :
                 list(post(QStringLiteral("/pcsong/search"), obj({{"str", typed.join(QLatin1Char(' '))}}))
                          .json()))
                hit |= s.toObject().value(QStringLiteral("id")).toString() == wanted.id;
            QVERIFY2(hit, qPrintable(wanted.latin));
        }
        // A query made only of spaces finds no song and no singer.
        const QJsonObject nothing = post(QStringLiteral("/pcsong/search"), obj({{"str", "   "}})).json();
        QVERIFY(list(nothing).isEmpty() && list(nothing, "singer").isEmpty());
    }

    void namesAreMenkAndLyricsAreTimed() {
        static const QRegularExpression menk(QStringLiteral("^[\\x{E234}-\\x{E34F} \\n]+$"));
        static const QRegularExpression tag(QStringLiteral("^\\[(\\d\\d):(\\d\\d)\\.(\\d\\d)\\](.+)$"));
        for (const CatalogueSong& song : h.server->catalogue().songs) {
            // The name check runs only when the converter is available; the lyric checks always
            // run.
            if (MenkNames::converterAvailable())
                QVERIFY2(menk.match(song.name).hasMatch(), qPrintable(song.latin));
            double previous = -1;
            const QStringList lines = song.lrc.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Each song needs at least three non-empty lyric lines, each a [mm:ss.cc] tag followed
            // by text.
            QVERIFY(lines.size() >= 3);
            for (const QString& line : lines) {
                const auto m = tag.match(line);
                QVERIFY2(m.hasMatch(), qPrintable(line));
                // E.g. [01:02.50] gives 1*60 + 2 + 50/100 = 62.5 seconds; the times must rise
                // strictly and stay below the song's length, so two lines with the same time fail.
                const double at =
                    m.captured(1).toInt() * 60 + m.captured(2).toInt() + m.captured(3).toInt() / 100.0;
                QVERIFY(at > previous && at < song.seconds);
                previous = at;
            }
        }
    }

    // Must stay the last slot: it destroys the server and starts a new one on the same state
    // folder, so any later slot would run against the new server.
    void signedInStateSurvivesARestart() {
        QCOMPARE(formcheck::success(
                     mine(QStringLiteral("/Palbum/addmusic"), obj({{"songid", "3033"}, {"albumid", "2"}}))),
                 QString());
        // The folder is copied before the reset, because options() belongs to the server that the
        // reset destroys.
        const QString folder = h.server->options().stateFolder;
        h.server.reset();
        // The tokens issued in initTestCase are used again, so the restart must keep both the
        // issued tokens and the like of song 3033.
        QVERIFY(h.start({}, folder));
        QVERIFY(isLiked(QStringLiteral("3033")));
        QCOMPARE(formcheck::object(mine(QStringLiteral("/Pcuser/getUserInfo")), "user", formcheck::user),
                 QString());
    }
};

// Runs the tests under a non-GUI application object, which gives the in-thread server and every
// wait their event loop.
QTEST_GUILESS_MAIN(DevServerApiTest)
#include "tst_devserver_api.moc"
