// Decoding the service's JSON into business objects: one table per object, a row per rule.

#include "RegistryTestMain.h"
#include "api/ReplyDecoders.h"
#include "api/bo/AlbumDetailBo.h"
#include "api/bo/HomeModule.h"
#include "api/bo/JsonRead.h"
#include "api/bo/LoginTcpBo.h"
#include "api/bo/MeAlbumBo.h"
#include "api/bo/SearchBo.h"
#include "api/bo/SingerDetailBo.h"
#include "api/bo/SongDetailBo.h"
#include "api/bo/VersionBo.h"
#include "api/bo/VipRecordBo.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

namespace {

// Turns an optional text into a JSON string, or into JSON null when it holds nothing, so an absent
// member still appears in the canonical form with a null value instead of being left out.
QJsonValue text(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
// Does the same for optional integers: a present value becomes a JSON number and an absent one
// becomes null.
QJsonValue number(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Canonical forms: every field in declared order, absent values as null.
OrderedJson canon(const ModuleItemBo& item);
// These overloads are declared before canonList, whose call to canon on each element has to find
// them, while their bodies come later because they need canonList and asValue themselves.
OrderedJson canon(const HomeModule& module);
OrderedJson canon(const MeAlbumBo& group);
// A song's canonical form is simply its own toJson, which songToJsonKeepsMemberOrder shows writes
// every member in declared order with null for anything absent.
OrderedJson canon(const SongBo& song) {
    return song.toJson();
}
// Builds on the song's toJson and appends path, lrc and listingpay after the song members. The
// song part therefore keeps the order SongBo writes, and a detail never carries a vip, as the
// "detail ignores vip" row expects.
OrderedJson canon(const SongDetailBo& song) {
    OrderedJson json = song.toJson();
    json.insert(QStringLiteral("path"), text(song.path));
    json.insert(QStringLiteral("lrc"), text(song.lrc));
    json.insert(QStringLiteral("listingpay"), number(song.listingpay));
    return json;
}
// The six required members go in as they are and the four optional texts go through text(). The
// "album optional absent" row expects ids to come out as null when it is missing.
OrderedJson canon(const AlbumBo& album) {
    return OrderedJson{{QStringLiteral("id"), album.id},
                       {QStringLiteral("type"), album.type},
                       {QStringLiteral("ids"), album.ids},
                       {QStringLiteral("userid"), album.userid},
                       {QStringLiteral("fnum"), album.fnum},
                       {QStringLiteral("photos"), album.photos},
                       {QStringLiteral("shareurl"), text(album.shareurl)},
                       {QStringLiteral("resume"), text(album.resume)},
                       {QStringLiteral("isfavorite"), text(album.isfavorite)},
                       {QStringLiteral("name"), text(album.name)}};
}
// A singer has three required members and one optional resume, which is written as null when
// absent.
OrderedJson canon(const SingerBo& singer) {
    return OrderedJson{{QStringLiteral("id"), singer.id},
                       {QStringLiteral("photos"), singer.photos},
                       {QStringLiteral("name"), singer.name},
                       {QStringLiteral("resume"), text(singer.resume)}};
}
// Every one of a jump's ten members is an optional text, so an empty jump canonicalises to ten
// nulls.
OrderedJson canon(const JumpBo& jump) {
    return OrderedJson{
        {QStringLiteral("newsong"), text(jump.newsong)}, {QStringLiteral("singer"), text(jump.singer)},
        {QStringLiteral("vip"), text(jump.vip)},         {QStringLiteral("groupid"), text(jump.groupid)},
        {QStringLiteral("albumid"), text(jump.albumid)}, {QStringLiteral("singerid"), text(jump.singerid)},
        {QStringLiteral("songid"), text(jump.songid)},   {QStringLiteral("songIds"), text(jump.songIds)},
        {QStringLiteral("weburl"), text(jump.weburl)},   {QStringLiteral("url"), text(jump.url)}};
}
// Serialises each element's canonical form and parses it back into a QJsonObject so it can sit
// inside a QJsonArray. This drops the declared member order, because QJsonObject sorts its keys.
// For example, a song comes back as id, ids, name, photos, sn, vip. That is why decode compares
// parsed objects rather than bytes.
template <class T> QJsonArray canonList(const QList<T>& items) {
    QJsonArray array;
    for (const T& item : items)
        array.append(QJsonDocument::fromJson(canon(item).toJson()).object());
    return array;
}
// Nests one canonical object inside another by the same serialise-and-parse step as canonList, so
// its keys also come back sorted.
QJsonValue asValue(const OrderedJson& json) {
    return QJsonDocument::fromJson(json.toJson()).object();
}
// A missing data member becomes a default QJsonValue, which is JSON null. A present one is nested
// as a JumpBo's canonical object.
OrderedJson canon(const ModuleItemBo& item) {
    return OrderedJson{{QStringLiteral("photos"), text(item.photos)},
                       {QStringLiteral("text"), text(item.text)},
                       {QStringLiteral("msg"), text(item.msg)},
                       {QStringLiteral("data"), item.data ? asValue(canon(*item.data)) : QJsonValue()}};
}
// The type member goes through code(), which homeModuleTypeCodes shows is a number for a known
// type and the text "unknown" otherwise. "more" is a nested jump or null.
OrderedJson canon(const HomeModule& module) {
    return OrderedJson{{QStringLiteral("content"), canonList(module.content)},
                       {QStringLiteral("title"), text(module.title)},
                       {QStringLiteral("type"), module.type.code()},
                       {QStringLiteral("more"), module.more ? asValue(canon(*module.more)) : QJsonValue()}};
}
// The album detail's songs member is written under the key "list", which is the key the service's
// reply uses.
OrderedJson canon(const AlbumDetailBo& detail) {
    return OrderedJson{{QStringLiteral("album"), asValue(canon(detail.album))},
                       {QStringLiteral("list"), canonList(detail.songs)}};
}
// Both lists are required in the canonical form. An empty list stays [] and is not turned into
// null.
OrderedJson canon(const SearchBo& search) {
    return OrderedJson{{QStringLiteral("list"), canonList(search.list)},
                       {QStringLiteral("singer"), canonList(search.singer)}};
}
OrderedJson canon(const SingerDetailBo& detail) {
    return OrderedJson{{QStringLiteral("singer"), asValue(canon(detail.singer))},
                       {QStringLiteral("list"), canonList(detail.list)}};
}
// The group text is required and is written as it is, while type is an optional integer that is
// null when absent, as the "me group without kind" row shows.
OrderedJson canon(const MeAlbumBo& group) {
    return OrderedJson{{QStringLiteral("list"), canonList(group.list)},
                       {QStringLiteral("text"), group.text},
                       {QStringLiteral("type"), number(group.type)}};
}
// Reuses the user's own toJson, whose member order userToJsonKeepsMemberOrder checks.
OrderedJson canon(const UserBo& user) {
    return user.toJson();
}
// The type is required, and the web and text members are optional texts.
OrderedJson canon(const VersionBo& version) {
    return OrderedJson{{QStringLiteral("type"), version.type},
                       {QStringLiteral("web"), text(version.web)},
                       {QStringLiteral("text"), text(version.text)}};
}
OrderedJson canon(const VipRecordBo& record) {
    return OrderedJson{{QStringLiteral("id"), record.id},
                       {QStringLiteral("name"), record.name},
                       {QStringLiteral("now"), record.now}};
}
// The content member is passed through unchanged, so whatever JSON the message carried appears
// again in the canonical form.
OrderedJson canon(const LoginTcpBo& message) {
    return OrderedJson{{QStringLiteral("type"), message.type}, {QStringLiteral("content"), message.content}};
}
// Reply decoders that yield a single text are wrapped as {"value": ...}, so their result can go
// through the same canonical-bytes comparison as the objects.
OrderedJson canon(const QString& value) {
    return OrderedJson{{QStringLiteral("value"), value}};
}
// Single flags from the reply decoders are wrapped the same way, as {"value": true} or {"value":
// false}.
OrderedJson canon(bool value) {
    return OrderedJson{{QStringLiteral("value"), value}};
}

using Decode = std::function<QByteArray(const QJsonObject&)>;
// Wraps a decoding function into the uniform Decode shape: decode the object, pick the canon
// overload from the decoder's return type, and serialise the result to bytes. A JsonDecodeError
// thrown while decoding is not caught here and reaches the caller.
template <class F> Decode decoding(F decode) {
    return [decode](const QJsonObject& json) { return canon(decode(json)).toJson(); };
}

// The table of decoders is a function-local static, so it is built once on first use. Its keys are
// the names that the decoder column of decode_data and failureNamesTheMember_data refers to.
const QMap<QString, Decode>& decoders() {
    static const QMap<QString, Decode> all{
        {QStringLiteral("SongBo"), decoding(SongBo::fromJson)},
        {QStringLiteral("SongDetailBo"), decoding(SongDetailBo::fromJson)},
        {QStringLiteral("AlbumBo"), decoding(AlbumBo::fromJson)},
        {QStringLiteral("AlbumDetailBo"), decoding(AlbumDetailBo::fromJson)},
        {QStringLiteral("HomeModule"), decoding(HomeModule::fromJson)},
        {QStringLiteral("ModuleItemBo"), decoding(ModuleItemBo::fromJson)},
        {QStringLiteral("JumpBo"), decoding(JumpBo::fromJson)},
        {QStringLiteral("SearchBo"), decoding(SearchBo::fromJson)},
        {QStringLiteral("SingerBo"), decoding(SingerBo::fromJson)},
        {QStringLiteral("SingerDetailBo"), decoding(SingerDetailBo::fromJson)},
        {QStringLiteral("MeAlbumBo"), decoding(MeAlbumBo::fromJson)},
        {QStringLiteral("UserBo"), decoding(UserBo::fromJson)},
        {QStringLiteral("VersionBo"), decoding(VersionBo::fromJson)},
        {QStringLiteral("VipRecordBo"), decoding(VipRecordBo::fromJson)},
        {QStringLiteral("LoginTcpBo"), decoding(LoginTcpBo::fromJson)},
        {QStringLiteral("albumNum"), decoding(ReplyDecoders::albumNum)},
        {QStringLiteral("isLike"), decoding(ReplyDecoders::isLike)},
        {QStringLiteral("shareLink"), decoding(ReplyDecoders::shareLink)},
        {QStringLiteral("userInfo"), decoding(ReplyDecoders::userInfo)},
    };
    // Callers get a reference to the single shared table rather than a copy.
    return all;
}

// The sentinel serves both as the expected value of a row that must fail and as the actual value
// when decoding throws. A canonical form is always a JSON object starting with "{", so it can
// never equal the sentinel.
const QByteArray fails = "FAIL";

} // namespace

// Uses QtTest's data-driven style: each slot ending in _data fills a table, and the slot of the
// same name without the suffix runs once for each row.
class ApiObjectsTest : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void failureNamesTheMember_data();
    void failureNamesTheMember();
    void anyText_data();
    void anyText();
    void songToJsonKeepsMemberOrder();
    void userToJsonKeepsMemberOrder();
    void songTextForm();
    void detailFromSongDropsWhatASongDoesNotHave();
    void albumCopyWith();
    void albumDetailCopyWith();
    void homeModuleTypeCodes();
};

// Each row names a decoder from decoders(), gives the input JSON, and gives either the canonical
// output expected or the failure sentinel.
void ApiObjectsTest::decode_data() {
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("json");
    // The expected column is a QByteArray so that the failure sentinel and the JSON literals can
    // share it.
    QTest::addColumn<QByteArray>("expected"); // canonical JSON, or FAIL

    // The expected argument is taken as a QByteArray so that both the failure sentinel and
    // raw-string literals can be passed. The row name must be unique within the table.
    const auto row = [](const char* name, const char* decoder, const char* json, const QByteArray& expected) {
        QTest::newRow(name) << QString::fromLatin1(decoder) << QByteArray(json) << expected;
    };

    // SongBo: required and optional texts, "any" ids, int2Bool vip.
    row("song full", "SongBo", R"({"id":"7","ids":12,"name":"n","sn":"s","vip":1,"photos":"p","extra":[1]})",
        R"({"id":"7","ids":12,"name":"n","sn":"s","vip":true,"photos":"p"})");
    // The vip rules: any integral number counts as a flag, so 0 is false and any other integer,
    // including 2, -1 and 1.0, is true. A boolean is kept as it is. A text, a fraction or an
    // object gives nothing instead of failing the whole song.
    row("song vip 0 is false", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":0})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":false,"photos":null})");
    row("song vip 2 is true", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":2})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":true,"photos":null})");
    row("song vip -1 is true", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":-1})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":true,"photos":null})");
    row("song vip 1.0 is an integer", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":1.0})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":true,"photos":null})");
    row("song vip true", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":true})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":true,"photos":null})");
    row("song vip false", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":false})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":false,"photos":null})");
    row("song vip text 1 is nothing", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":"1"})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null})");
    row("song vip 1.5 is nothing", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":1.5})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null})");
    row("song vip object is nothing", "SongBo", R"({"id":"1","name":"n","sn":"s","vip":{}})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null})");
    // ids takes either a number or a text and keeps whichever form arrived.
    row("song ids text kept", "SongBo", R"({"id":"1","ids":"a7","name":"n","sn":"s"})",
        R"({"id":"1","ids":"a7","name":"n","sn":"s","vip":null,"photos":null})");
    row("song photos null", "SongBo", R"({"id":"1","name":"n","sn":"s","photos":null})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null})");
    // Unlike vip, an optional text member holding the wrong type fails the whole decode; only null
    // or absence gives nothing.
    row("song photos number fails", "SongBo", R"({"id":"1","name":"n","sn":"s","photos":5})", fails);
    row("song id missing fails", "SongBo", R"({"name":"n","sn":"s"})", fails);
    row("song id number fails", "SongBo", R"({"id":7,"name":"n","sn":"s"})", fails);
    row("song name null fails", "SongBo", R"({"id":"1","name":null,"sn":"s"})", fails);
    row("song sn missing fails", "SongBo", R"({"id":"1","name":"n"})", fails);
    // The private-use characters and the space are kept as they are. The expected bytes are
    // spelled out in UTF-8 because the encoder writes these characters unescaped, while the
    // newline stays escaped.
    row("song texts keep Menk codes", "SongBo", R"({"id":"1","name":"\ue264\ue2a3","sn":"\ue300 \n"})",
        "{\"id\":\"1\",\"ids\":null,\"name\":\"\xee\x89\xa4\xee\x8a\xa3\",\"sn\":\"\xee\x8c\x80 \\n\","
        "\"vip\":null,\"photos\":null}");

    // SongDetailBo: never a vip; optional integer listingpay.
    row("detail ignores vip", "SongDetailBo",
        R"({"id":"1","ids":3,"name":"n","sn":"s","vip":1,"photos":"p","path":"a.ogg","lrc":"[00:01]x","listingpay":1})",
        R"({"id":"1","ids":3,"name":"n","sn":"s","vip":null,"photos":"p","path":"a.ogg","lrc":"[00:01]x","listingpay":1})");
    // A fractional listingpay is truncated toward zero: 1.9 becomes 1 and -2.5 becomes -2.
    row("detail listingpay fraction dropped", "SongDetailBo",
        R"({"id":"1","name":"n","sn":"s","listingpay":1.9})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null,"path":null,"lrc":null,"listingpay":1})");
    row("detail listingpay negative truncates to zero side", "SongDetailBo",
        R"({"id":"1","name":"n","sn":"s","listingpay":-2.5})",
        R"({"id":"1","ids":null,"name":"n","sn":"s","vip":null,"photos":null,"path":null,"lrc":null,"listingpay":-2})");
    row("detail listingpay text fails", "SongDetailBo", R"({"id":"1","name":"n","sn":"s","listingpay":"1"})",
        fails);
    // A number outside the qint64 range, such as 1e300, fails instead of being clamped.
    row("detail listingpay beyond 64 bits fails", "SongDetailBo",
        R"({"id":"1","name":"n","sn":"s","listingpay":1e300})", fails);
    row("detail listingpay bool fails", "SongDetailBo", R"({"id":"1","name":"n","sn":"s","listingpay":true})",
        fails);
    row("detail path number fails", "SongDetailBo", R"({"id":"1","name":"n","sn":"s","path":1})", fails);

    // AlbumBo: six required members, four optional texts.
    row("album full", "AlbumBo",
        R"({"id":"a","type":"0","ids":55,"userid":"u","fnum":"3","photos":"p","shareurl":"s","resume":"r","isfavorite":"2","name":"n"})",
        R"({"id":"a","type":"0","ids":55,"userid":"u","fnum":"3","photos":"p","shareurl":"s","resume":"r","isfavorite":"2","name":"n"})");
    // When the four optional members are missing, they come out as null, and so does ids.
    row("album optional absent", "AlbumBo", R"({"id":"a","type":"1","userid":"u","fnum":"0","photos":"p"})",
        R"({"id":"a","type":"1","ids":null,"userid":"u","fnum":"0","photos":"p","shareurl":null,"resume":null,"isfavorite":null,"name":null})");
    row("album fnum number fails", "AlbumBo", R"({"id":"a","type":"1","userid":"u","fnum":3,"photos":"p"})",
        fails);
    row("album type missing fails", "AlbumBo", R"({"id":"a","userid":"u","fnum":"3","photos":"p"})", fails);
    row("album photos null fails", "AlbumBo",
        R"({"id":"a","type":"1","userid":"u","fnum":"3","photos":null})", fails);
    row("album isfavorite number fails", "AlbumBo",
        R"({"id":"a","type":"1","userid":"u","fnum":"3","photos":"p","isfavorite":2})", fails);

    // AlbumDetailBo: an object and a list of objects.
    row("album detail", "AlbumDetailBo",
        R"({"errorCode":"0","album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"},"list":[{"id":"1","name":"n","sn":"s"}]})",
        R"({"album":{"fnum":"3","id":"a","ids":null,"isfavorite":null,"name":null,"photos":"p","resume":null,"shareurl":null,"type":"1","userid":"u"},"list":[{"id":"1","ids":null,"name":"n","photos":null,"sn":"s","vip":null}]})");
    // An album member that is not an object fails. So does a missing list, or a list whose entries
    // are not objects.
    row("album detail album text fails", "AlbumDetailBo", R"({"album":"a","list":[]})", fails);
    row("album detail list missing fails", "AlbumDetailBo",
        R"({"album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"}})", fails);
    row("album detail list of texts fails", "AlbumDetailBo",
        R"({"album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"},"list":["1"]})", fails);
    // A single invalid song fails the whole detail; there is no partial list that skips the bad
    // entry.
    row("album detail one bad song fails all", "AlbumDetailBo",
        R"({"album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"},"list":[{"id":"1","name":"n","sn":"s"},{"id":"2","name":"n"}]})",
        fails);

    // HomeModule: type by numeric value, "more" only when an object, "data" object or nothing.
    row("home banner", "HomeModule",
        R"({"type":1,"title":"t","content":[{"photos":"p","data":{"albumid":"5"}}]})",
        R"({"content":[{"data":{"albumid":"5","groupid":null,"newsong":null,"singer":null,"singerid":null,"songIds":null,"songid":null,"url":null,"vip":null,"weburl":null},"msg":null,"photos":"p","text":null}],"title":"t","type":1,"more":null})");
    // The module type is matched by numeric value, so 1.0 counts as 1. An unmatched number, a
    // fraction or a text gives "unknown" instead of failing; only a missing or null type fails.
    row("home type 1.0 is banner", "HomeModule", R"({"type":1.0,"content":[]})",
        R"({"content":[],"title":null,"type":1,"more":null})");
    row("home type 7 is ccp", "HomeModule", R"({"type":7,"content":[]})",
        R"({"content":[],"title":null,"type":7,"more":null})");
    row("home type 9 is unknown", "HomeModule", R"({"type":9,"content":[]})",
        R"({"content":[],"title":null,"type":"unknown","more":null})");
    row("home type text 1 is unknown", "HomeModule", R"({"type":"1","content":[]})",
        R"({"content":[],"title":null,"type":"unknown","more":null})");
    row("home type 2.5 is unknown", "HomeModule", R"({"type":2.5,"content":[]})",
        R"({"content":[],"title":null,"type":"unknown","more":null})");
    row("home type missing fails", "HomeModule", R"({"content":[]})", fails);
    row("home type null fails", "HomeModule", R"({"type":null,"content":[]})", fails);
    // A "more" member that is a text gives no link and does not fail. A "more" object is decoded
    // strictly, so a member of the wrong type inside it fails the whole module.
    row("home more text is no link", "HomeModule", R"({"type":4,"content":[],"more":"/new/song"})",
        R"({"content":[],"title":null,"type":4,"more":null})");
    row("home more object", "HomeModule", R"({"type":2,"content":[],"more":{"singer":"1"}})",
        R"({"content":[],"title":null,"type":2,"more":{"albumid":null,"groupid":null,"newsong":null,"singer":"1","singerid":null,"songIds":null,"songid":null,"url":null,"vip":null,"weburl":null}})");
    row("home more object with a bad member fails", "HomeModule",
        R"({"type":2,"content":[],"more":{"singer":1}})", fails);
    row("home content missing fails", "HomeModule", R"({"type":2})", fails);
    // The error inside a content item propagates up and fails the module.
    row("home content item data text fails", "HomeModule", R"({"type":2,"content":[{"data":"x"}]})", fails);
    // A null data member gives nothing, but an array in its place fails, because only an object or
    // nothing is accepted.
    row("item data null is nothing", "ModuleItemBo", R"({"text":"t","data":null})",
        R"({"photos":null,"text":"t","msg":null,"data":null})");
    row("item data array fails", "ModuleItemBo", R"({"data":[]})", fails);
    row("item msg number fails", "ModuleItemBo", R"({"msg":3})", fails);

    // JumpBo: ten optional texts.
    row("jump all fields", "JumpBo",
        R"({"newsong":"1","singer":"1","vip":"1","groupid":"g","albumid":"a","singerid":"s","songid":"x","songIds":"1,2","weburl":"https://w","url":"https://u"})",
        R"({"newsong":"1","singer":"1","vip":"1","groupid":"g","albumid":"a","singerid":"s","songid":"x","songIds":"1,2","weburl":"https://w","url":"https://u"})");
    row("jump number fails", "JumpBo", R"({"albumid":5})", fails);

    // Search, singer and Me groups.
    row("search", "SearchBo", R"({"list":[],"singer":[{"id":"1","photos":"p","name":"n","resume":"r"}]})",
        R"({"list":[],"singer":[{"id":"1","name":"n","photos":"p","resume":"r"}]})");
    row("search singer missing fails", "SearchBo", R"({"list":[]})", fails);
    // A singer requires photos, and SearchBo fails when its singer list is missing, even though
    // the list may be empty.
    row("singer photos missing fails", "SingerBo", R"({"id":"1","name":"n"})", fails);
    row("singer detail", "SingerDetailBo", R"({"singer":{"id":"1","photos":"p","name":"n"},"list":[]})",
        R"({"singer":{"id":"1","name":"n","photos":"p","resume":null},"list":[]})");
    row("singer detail singer null fails", "SingerDetailBo", R"({"singer":null,"list":[]})", fails);
    // The type of a Me group may be missing, but its text may not.
    row("me group created", "MeAlbumBo", R"({"list":[],"text":"t","type":0})",
        R"({"list":[],"text":"t","type":0})");
    row("me group without kind", "MeAlbumBo", R"({"list":[],"text":"t"})",
        R"({"list":[],"text":"t","type":null})");
    row("me group text missing fails", "MeAlbumBo", R"({"list":[],"type":1})", fails);

    // UserBo, VersionBo, VipRecordBo, LoginTcpBo.
    row("user", "UserBo",
        R"({"id":"u","name":"n","photos":"p","sex":"1","vip":1,"homedown":"h","membertime":"m","songcount":"3"})",
        R"({"id":"u","name":"n","photos":"p","sex":"1","vip":1,"homedown":"h","membertime":"m","songcount":"3"})");
    // In a user, vip must be a number and songcount must be a text; the opposite types fail.
    row("user vip text fails", "UserBo", R"({"id":"u","name":"n","photos":"p","vip":"1"})", fails);
    row("user songcount number fails", "UserBo", R"({"id":"u","name":"n","photos":"p","songcount":3})",
        fails);
    row("version", "VersionBo", R"({"type":2,"web":"https://x/a.exe","text":"notes"})",
        R"({"type":2,"web":"https://x/a.exe","text":"notes"})");
    row("version type missing fails", "VersionBo", R"({"web":"w"})", fails);
    // VersionBo requires an integer type, so a text "1" fails.
    row("version type text fails", "VersionBo", R"({"type":"1"})", fails);
    row("vip record", "VipRecordBo", R"({"id":"1","name":"n","now":1})", R"({"id":"1","name":"n","now":1})");
    row("vip record now null fails", "VipRecordBo", R"({"id":"1","name":"n","now":null})", fails);
    // The message content is kept verbatim, whatever JSON it is, and becomes null when absent. Its
    // type must be a number.
    row("login message content kept", "LoginTcpBo", R"({"type":1,"content":{"id":"u","x":[1,2]}})",
        R"({"type":1,"content":{"id":"u","x":[1,2]}})");
    row("login message content absent", "LoginTcpBo", R"({"type":0})", R"({"type":0,"content":null})");
    row("login message type text fails", "LoginTcpBo", R"({"type":"0","content":"c"})", fails);

    // The replies that are not a whole object.
    row("num number", "albumNum", R"({"num":15})", R"({"value":"15"})");
    row("num text", "albumNum", R"({"num":"15"})", R"({"value":"15"})");
    row("num absent fails", "albumNum", R"({})", fails);
    row("num null fails", "albumNum", R"({"num":null})", fails);
    row("num bool fails", "albumNum", R"({"num":true})", fails);
    // Only 1 or "1" counts as liked. Everything else gives false without failing, including a
    // missing member and the JSON value true.
    row("isLike 1", "isLike", R"({"isLike":1})", R"({"value":true})");
    row("isLike text 1", "isLike", R"({"isLike":"1"})", R"({"value":true})");
    row("isLike 0", "isLike", R"({"isLike":0})", R"({"value":false})");
    row("isLike text 0", "isLike", R"({"isLike":"0"})", R"({"value":false})");
    row("isLike absent", "isLike", R"({})", R"({"value":false})");
    row("isLike true is not 1", "isLike", R"({"isLike":true})", R"({"value":false})");
    // shareLink reads the "link" member and fails when it is missing.
    row("share link", "shareLink", R"({"link":"https://s/1"})", R"({"value":"https://s/1"})");
    row("share link missing fails", "shareLink", R"({})", fails);
    // userInfo decodes the object under "user" as a UserBo, so the members that are absent there
    // come out as null.
    row("user info", "userInfo", R"({"user":{"id":"u","name":"n","photos":"p"}})",
        R"({"id":"u","name":"n","photos":"p","sex":null,"vip":null,"homedown":null,"membertime":null,"songcount":null})");
    row("user info text fails", "userInfo", R"({"user":"u"})", fails);
}

// Runs once for each row of decode_data.
void ApiObjectsTest::decode() {
    QFETCH(QString, decoder);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Guards against a malformed row: the input must be valid JSON and the decoder name must exist
    // in the table, or the test stops here instead of failing in a misleading way.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(decoders().contains(decoder));

    QByteArray actual;
    // Only JsonDecodeError is turned into the failure sentinel. Any other exception escapes and
    // aborts the row.
    try {
        actual = decoders()[decoder](document.object());
    } catch (const JsonDecodeError&) {
        actual = fails;
    }
    // When either side is the sentinel, the raw bytes are compared, so a row that unexpectedly
    // decodes, or unexpectedly fails, reports the text it got against "FAIL".
    if (expected == fails || actual == fails) {
        QCOMPARE(actual, expected);
        return;
    }
    // Nested objects come back through QJsonObject, whose keys are sorted: compare as JSON values.
    QCOMPARE(QJsonDocument::fromJson(actual).object(), QJsonDocument::fromJson(expected).object());
}

// Each row pairs an invalid input with the exact error text expected. The text gives the path to
// the bad member, with a zero-based list index in brackets and " > " between nesting levels, and
// ends with the type expected and the type found; "nothing" means the member was absent.
void ApiObjectsTest::failureNamesTheMember_data() {
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QTest::newRow("song id") << "SongBo" << QByteArray(R"({"id":1,"name":"n","sn":"s"})")
                             << R"(member "id": expected a text, found a number)";
    QTest::newRow("second song of an album")
        << "AlbumDetailBo"
        << QByteArray(
               R"({"album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"},"list":[{"id":"1","name":"n","sn":"s"},{"id":"2","name":"n"}]})")
        << R"(list[1] > member "sn": expected a text, found nothing)";
    QTest::newRow("album inside album detail")
        << "AlbumDetailBo" << QByteArray(R"({"album":{"id":"a"},"list":[]})")
        << R"(album > member "type": expected a text, found nothing)";
    QTest::newRow("item data") << "HomeModule" << QByteArray(R"({"type":1,"content":[{},{"data":"x"}]})")
                               << R"(content[1] > member "data": expected an object, found a text)";
}

// If decoding returns normally, QFAIL ends the row. Otherwise the error message must match
// exactly.
void ApiObjectsTest::failureNamesTheMember() {
    QFETCH(QString, decoder);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        decoders()[decoder](QJsonDocument::fromJson(json).object());
        QFAIL("decoded");
    } catch (const JsonDecodeError& error) {
        QCOMPARE(error.message(), message);
    }
}

// Each row is the raw JSON of member "v" together with the text that anyText should produce for
// it.
void ApiObjectsTest::anyText_data() {
    QTest::addColumn<QByteArray>("json"); // the value of member "v"
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QByteArray("12") << "12";
    // A real with no fractional part is printed without the ".0".
    QTest::newRow("integer written as real") << QByteArray("5.0") << "5";
    QTest::newRow("negative") << QByteArray("-3") << "-3";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so this row checks that
    // the digits come back unchanged.
    QTest::newRow("large integer") << QByteArray("9007199254740993") << "9007199254740993";
    QTest::newRow("fraction") << QByteArray("2.5") << "2.5";
    QTest::newRow("text") << QByteArray("\"a b\"") << "a b";
    QTest::newRow("empty text") << QByteArray("\"\"") << "";
    // JSON null gives empty text, while a boolean or an array gives its JSON spelling.
    QTest::newRow("null") << QByteArray("null") << "";
    QTest::newRow("bool") << QByteArray("true") << "true";
    QTest::newRow("array") << QByteArray("[1,\"x\"]") << "[1,\"x\"]";
}

// Wraps the row's value in an object under "v" and reads it back. A member that is absent is
// checked to give an empty text as well.
void ApiObjectsTest::anyText() {
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    const QJsonObject object = QJsonDocument::fromJson("{\"v\":" + json + "}").object();
    QCOMPARE(JsonRead::anyText(object.value(QLatin1String("v"))), text);
    QCOMPARE(JsonRead::anyText(object.value(QLatin1String("absent"))), QString());
}

// Checks the exact bytes: members in declared order, the quote inside name escaped, and photos
// written as null because it was never set.
void ApiObjectsTest::songToJsonKeepsMemberOrder() {
    SongBo song;
    song.id = QStringLiteral("9");
    song.ids = 41;
    song.name = QStringLiteral("n\"1");
    song.sn = QStringLiteral("s");
    song.vip = false;
    QCOMPARE(song.toJson().toJson(),
             QByteArray(
                 "{\"id\":\"9\",\"ids\":41,\"name\":\"n\\\"1\",\"sn\":\"s\",\"vip\":false,\"photos\":null}"));
    // Encoding and decoding gives the same song back.
    QCOMPARE(SongBo::fromJson(song.toJson().toObject()), song);
}

// The input keys are deliberately scrambled. The output must still follow the declared order and
// fill the missing sex and membertime with null.
void ApiObjectsTest::userToJsonKeepsMemberOrder() {
    const UserBo user =
        UserBo::fromJson(QJsonDocument::fromJson(
                             R"({"songcount":"3","vip":1,"photos":"p","name":"n","id":"u","homedown":"h"})")
                             .object());
    QCOMPARE(
        user.toJson().toJson(),
        QByteArray(
            R"({"id":"u","name":"n","photos":"p","sex":null,"vip":1,"homedown":"h","membertime":null,"songcount":"3"})"));
    // A decoded user must also survive a round trip through toJson and fromJson unchanged.
    QCOMPARE(UserBo::fromJson(user.toJson().toObject()), user);
}

// The text form shows only id and name, and keeps the private-use character as it is.
void ApiObjectsTest::songTextForm() {
    SongBo song;
    song.id = QStringLiteral("17");
    song.name = QStringLiteral("\ue264x");
    QCOMPARE(song.toString(), QStringLiteral("SongBo{id: 17, name: \ue264x}"));
}

// fromSong copies the members a song and a detail share. vip stays empty even though the song had
// vip 1, and path, lrc and listingpay stay empty.
void ApiObjectsTest::detailFromSongDropsWhatASongDoesNotHave() {
    const SongBo song = SongBo::fromJson(
        QJsonDocument::fromJson(R"({"id":"5","ids":"x9","name":"n","sn":"s","vip":1,"photos":"p"})")
            .object());
    const SongDetailBo detail = SongDetailBo::fromSong(song);
    QCOMPARE(detail.id, song.id);
    QCOMPARE(detail.ids, song.ids);
    QCOMPARE(detail.name, song.name);
    QCOMPARE(detail.sn, song.sn);
    QCOMPARE(detail.photos, song.photos);
    QVERIFY(!detail.vip);
    QVERIFY(!detail.path);
    QVERIFY(!detail.lrc);
    QVERIFY(!detail.listingpay);
    // idsText gives the text form of ids; here it is the text "x9" as it arrived.
    QCOMPARE(detail.idsText(), QStringLiteral("x9"));
}

// copyWith returns a new album with only fnum and isfavorite replaced, and every other member
// equal to the original's. The source album is left untouched.
void ApiObjectsTest::albumCopyWith() {
    const AlbumBo album = AlbumBo::fromJson(
        QJsonDocument::fromJson(
            R"({"id":"a","type":"1","ids":8,"userid":"u","fnum":"3","photos":"p","shareurl":"s","resume":"r","isfavorite":"1","name":"n"})")
            .object());
    const AlbumBo favourited = album.copyWith(QStringLiteral("4"), QStringLiteral("2"));
    QCOMPARE(favourited.fnum, QStringLiteral("4"));
    QCOMPARE(favourited.isfavorite, std::optional<QString>(QStringLiteral("2")));
    AlbumBo expected = album;
    expected.fnum = QStringLiteral("4");
    expected.isfavorite = QStringLiteral("2");
    QCOMPARE(favourited, expected);
    QCOMPARE(album.fnum, QStringLiteral("3")); // the original stays as it was
    // An ids that arrived as the number 8 gives the text "8" through idsText.
    QCOMPARE(album.idsText(), QStringLiteral("8"));
    // Passing nullopt as isfavorite clears it rather than keeping the old "1".
    QVERIFY(!album.copyWith(QStringLiteral("3"), std::nullopt).isfavorite);
}

// A default argument of AlbumDetailBo::copyWith means "keep", so copyWith() equals the original.
// Unlike AlbumBo::copyWith, nullopt for the album keeps the existing album while the songs are
// replaced.
void ApiObjectsTest::albumDetailCopyWith() {
    const AlbumDetailBo detail = AlbumDetailBo::fromJson(
        QJsonDocument::fromJson(
            R"({"album":{"id":"a","type":"1","userid":"u","fnum":"3","photos":"p"},"list":[{"id":"1","name":"n","sn":"s"},{"id":"2","name":"m","sn":"s"}]})")
            .object());
    QCOMPARE(detail.copyWith(), detail);
    const AlbumDetailBo fewer = detail.copyWith(std::nullopt, QList<SongBo>{detail.songs.at(1)});
    QCOMPARE(fewer.album, detail.album);
    QCOMPARE(fewer.songs.size(), 1);
    QCOMPARE(fewer.songs.at(0).id, QStringLiteral("2"));
    // Replacing only the album leaves the song list equal to the original's.
    const AlbumDetailBo renamed =
        detail.copyWith(detail.album.copyWith(QStringLiteral("9"), QStringLiteral("2")));
    QCOMPARE(renamed.album.fnum, QStringLiteral("9"));
    QCOMPARE(renamed.songs, detail.songs);
}

// There are eight types in all, unknown included. Each type's code must decode back to the same
// type through fromJson, and that includes "unknown".
void ApiObjectsTest::homeModuleTypeCodes() {
    QCOMPARE(HomeModuleType::values().size(), 8);
    QCOMPARE(HomeModuleType(HomeModuleType::banner).code(), QJsonValue(1));
    QCOMPARE(HomeModuleType(HomeModuleType::ccp).code(), QJsonValue(7));
    QCOMPARE(HomeModuleType(HomeModuleType::unknown).code(), QJsonValue(QStringLiteral("unknown")));
    for (const HomeModuleType& type : HomeModuleType::values())
        QCOMPARE(HomeModuleType::fromJson(type.code()).value(), type.value());
}

TAVELO_TEST_GUILESS_MAIN(ApiObjectsTest)
#include "tst_ApiObjects.moc"
