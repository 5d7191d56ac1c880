/*
 * Answers the client's JSON operations through a fixed table that maps each exact path to a member
 * function and a flag saying whether it needs a signed-in caller. handle checks the path, then the
 * body, then the token, in that order. It then runs the operation and adds errorCode and msg to
 * its reply. Operations report failure by returning a non-empty code and filling msg. The
 * catalogue is only read; likes, favourites and created albums live in UserStore, and operations
 * call save() after changing them. Album id "2" stands for each signed-in caller's liked songs and
 * is tested for wherever albums are looked up.
 */
#include "ServiceApi.h"

#include "HomeModules.h"
#include "JsonForms.h"
#include "MenkNames.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The liked-songs album exists in neither the catalogue nor UserStore. _albumExists, _albumView,
// _album, _addMusic, _removeMusic and _favourite each compare against this id themselves.
const QString likedAlbumId = QStringLiteral("2");

// Messages go through MenkNames::display so the client shows them in its own script. Without the
// converter they are sent as the Latin text.
QString signInMessage() {
    return MenkNames::display(QStringLiteral("dahin nebtere"));
}

QString notFoundMessage() {
    return MenkNames::display(QStringLiteral("oldagsan ugei"));
}

} // namespace

ServiceApi::ServiceApi(const Catalogue& catalogue, UserStore& users)
    : _catalogue(catalogue)
    , _users(users) {}

// Built once, on the first call, as a function-local static. In each Entry, the second value is
// the sign-in flag that handle checks before calling the operation. Operations flagged false that
// still need a user, such as _favourite, check the caller themselves.
const QHash<QString, ServiceApi::Entry>& ServiceApi::_operations() {
    // Paths are matched exactly, case included: the service tells "/Palbum" from "/palbum".
    static const QHash<QString, Entry> operations{
        {QStringLiteral("/home/homelist"), {&ServiceApi::_home, false}},
        {QStringLiteral("/home/getVersion"), {&ServiceApi::_version, false}},
        {QStringLiteral("/pcsong/getPath"), {&ServiceApi::_songPath, false}},
        {QStringLiteral("/download/getPath"), {&ServiceApi::_downloadPath, true}},
        {QStringLiteral("/Palbum/isLikeMusic"), {&ServiceApi::_isLike, false}},
        {QStringLiteral("/pcsong/sharing"), {&ServiceApi::_share, false}},
        {QStringLiteral("/pcsong/getNewSong"), {&ServiceApi::_newSongs, false}},
        {QStringLiteral("/pcsong/search"), {&ServiceApi::_search, false}},
        {QStringLiteral("/psinger/getSongList"), {&ServiceApi::_singer, false}},
        {QStringLiteral("/psinger/getlist"), {&ServiceApi::_singers, false}},
        {QStringLiteral("/PcAlbumSong/getSongList"), {&ServiceApi::_album, false}},
        {QStringLiteral("/Pcalbumsong/albumlist"), {&ServiceApi::_albumGroup, false}},
        {QStringLiteral("/Palbum/getAlbumList"), {&ServiceApi::_createdAlbums, true}},
        {QStringLiteral("/PAlbum/getUserAlbum"), {&ServiceApi::_userAlbums, true}},
        {QStringLiteral("/palbum/favoriteAlbum"), {&ServiceApi::_favourite, false}},
        {QStringLiteral("/palbum/deleteFavoriteAlbum"), {&ServiceApi::_unfavourite, false}},
        {QStringLiteral("/Palbum/deleteAlbumMusic"), {&ServiceApi::_removeMusic, true}},
        {QStringLiteral("/palbum/deleteAlbum"), {&ServiceApi::_deleteAlbum, false}},
        {QStringLiteral("/Palbum/addmusic"), {&ServiceApi::_addMusic, true}},
        {QStringLiteral("/Palbum/addAlbum"), {&ServiceApi::_addAlbum, true}},
        {QStringLiteral("/Palbum/removeLikeAlbum"), {&ServiceApi::_unlike, true}},
        {QStringLiteral("/Pcuser/getUserInfo"), {&ServiceApi::_userInfo, false}},
        {QStringLiteral("/Pcuser/getMemberSong"), {&ServiceApi::_memberSongs, false}},
        {QStringLiteral("/Pcuser/getMemberList"), {&ServiceApi::_memberList, false}},
    };
    return operations;
}

bool ServiceApi::isOperation(const QString& path) {
    return _operations().contains(path);
}

// QHash keys come in no fixed order, so sorting gives callers a stable list.
QStringList ServiceApi::operationPaths() {
    QStringList paths = _operations().keys();
    paths.sort();
    return paths;
}

QString ServiceApi::userName(const QString& userId) const {
    const CatalogueUser* user = _catalogue.user(userId);
    return user ? user->name : QString();
}

// Gives the first catalogue user two created albums and three favourites, once. The fixed indices
// below need at least 12 songs and 12 albums. Album a takes songs a*5+2 to a*5+6, so album 0 gets
// songs 2..6 and album 1 gets songs 7..11.
void ServiceApi::seedDemoAccounts() {
    if (_catalogue.users.isEmpty() || _catalogue.songs.size() < 12 || _catalogue.albums.size() < 12)
        return;
    const QString userId = _catalogue.users.first().id;
    // If the user already has an account, their state is left as it is, so restarting the server
    // never seeds twice or overwrites what a test changed.
    if (_users.findAccount(userId))
        return;
    UserStore::Account& account = _users.account(userId);
    const QStringList names{QStringLiteral("mini dagu"), QStringLiteral("ayan-u dagu")};
    for (qsizetype a = 0; a < names.size(); ++a) {
        UserStore::CreatedAlbum album;
        // ids and id are filled the same way as in _addAlbum: a number from the store and its
        // decimal text.
        album.ids = _users.nextAlbumIds();
        album.id = QString::number(album.ids);
        album.name = MenkNames::display(names.at(a));
        for (qsizetype s = 0; s < 5; ++s)
            album.songIds << _catalogue.songs.at(a * 5 + s + 2).id;
        account.created.append(album);
    }
    // Albums further down the catalogue: the first few are what tests favourite themselves.
    for (qsizetype i : {9, 10, 11})
        account.favourites << _catalogue.albums.at(i).id;
    _users.save();
}

// Returns errors as objects with errorCode and msg instead of throwing or failing the call. An
// unknown path is rejected before the body is even parsed.
QJsonObject ServiceApi::handle(const QString& path, const QByteArray& body, const QString& base) {
    auto error = [](const QString& code, const QString& msg) {
        return QJsonObject{{QStringLiteral("errorCode"), code}, {QStringLiteral("msg"), msg}};
    };
    const auto entry = _operations().constFind(path);
    if (entry == _operations().cend())
        return error(QLatin1String(codeNotFound), QStringLiteral("no such operation"));

    QJsonParseError parseError;
    // Text that is not valid JSON gives a null document, which fails isObject the same way an
    // array or a scalar would.
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject())
        return error(QLatin1String(codeBadRequest), QStringLiteral("the body must be one JSON object"));
    const QJsonObject request = document.object();

    // Every request names the installation and the client.
    for (const char* member : {"deviceid", "platform", "appversion"}) {
        // isString is false for a missing member as well as for numbers, null or objects, so each
        // of the three must be present as text.
        if (!request.value(QLatin1String(member)).isString())
            return error(QLatin1String(codeBadRequest), QStringLiteral("missing text member %1").arg(member));
    }

    // A token that the service never issued (or issued to someone else) ends the session.
    Caller caller;
    const QJsonValue token = request.value(QStringLiteral("token"));
    // No token means an anonymous caller, allowed only where the sign-in flag is false. A token
    // that is present must be text mapping to a user. If userid is also sent, it must name that
    // same user. Otherwise the request is refused with the sign-in code.
    if (!token.isUndefined()) {
        const QString userId = _users.userForToken(token.toString());
        if (!token.isString() || userId.isEmpty())
            return error(QLatin1String(codeSignIn), signInMessage());
        const QJsonValue claimed = request.value(QStringLiteral("userid"));
        if (!claimed.isUndefined() && claimed.toString() != userId)
            return error(QLatin1String(codeSignIn), signInMessage());
        caller.userId = userId;
    }
    if (entry->needsSignIn && caller.userId.isEmpty())
        return error(QLatin1String(codeSignIn), signInMessage());

    QJsonObject reply;
    QString msg;
    const Context ctx{request, caller, base};
    // Operations are called through the member-function pointer from the table. An empty returned
    // code means success.
    const QString code = (this->*entry->operation)(ctx, reply, msg);
    if (!code.isEmpty())
        return error(code, msg);
    // Inserted after the operation ran, so these two always overwrite any members of the same name
    // that the operation put in reply.
    reply.insert(QStringLiteral("errorCode"), QStringLiteral("0"));
    reply.insert(QStringLiteral("msg"), QStringLiteral("success"));
    return reply;
}

// Writes *value only when the member is text. Otherwise it returns codeBadRequest with a message
// naming the member. Callers use it in an if-with-initialiser and return its code as it is.
QString ServiceApi::_text(const Context& ctx, const QString& member, QString* value, QString& msg) const {
    const QJsonValue v = ctx.body.value(member);
    if (!v.isString()) {
        msg = QStringLiteral("member %1 must be a text").arg(member);
        return QLatin1String(codeBadRequest);
    }
    *value = v.toString();
    return {};
}

// Ids that the catalogue does not know are dropped silently, and the rest keep their order. For
// example, a created album holding a song id no longer in the catalogue lists one song fewer.
QJsonArray ServiceApi::_songs(const QStringList& ids, const QString& base) const {
    QJsonArray list;
    for (const QString& id : ids) {
        if (const CatalogueSong* song = _catalogue.song(id))
            list.append(JsonForms::song(*song, _catalogue, base));
    }
    return list;
}

// Same precedence as _albumView. The liked album counts as existing only for a signed-in caller.
bool ServiceApi::_albumExists(const QString& albumId, const Caller& caller) const {
    if (_catalogue.album(albumId) || _users.createdAlbum(albumId))
        return true;
    return albumId == likedAlbumId && !caller.userId.isEmpty();
}

// *found starts true and is set false only when no kind of album matches. favourited and fnum are
// computed before the lookup, so they apply to all three kinds. A catalogue album adds its
// baseFnum: with baseFnum 40 and three users favouriting it, fnum is 43.
QJsonObject ServiceApi::_albumView(const QString& albumId, const Caller& caller, const QString& base,
                                   bool* found) const {
    *found = true;
    const UserStore::Account* account = caller.userId.isEmpty() ? nullptr : _users.findAccount(caller.userId);
    JsonForms::AlbumView view;
    view.favourited = account && account->favourites.contains(albumId);
    view.fnum = _users.favouriteCount(albumId);
    if (const CatalogueAlbum* album = _catalogue.album(albumId)) {
        view.id = album->id;
        view.ids = album->ids;
        view.type = album->type;
        view.userid = QStringLiteral("0");
        view.fnum += album->baseFnum;
        view.photo = album->photo;
        view.resume = album->resume;
        view.name = album->name;
        return JsonForms::album(view, base);
    }
    QString owner;
    if (const UserStore::CreatedAlbum* created = _users.createdAlbum(albumId, &owner)) {
        view.id = created->id;
        view.ids = created->ids;
        view.type = QStringLiteral("0");
        view.userid = owner;
        const CatalogueSong* first =
            created->songIds.isEmpty() ? nullptr : _catalogue.song(created->songIds.first());
        // A created album shows its first song's photo, if that song is in the catalogue, and a
        // fixed image otherwise.
        view.photo = first ? first->photo : QStringLiteral("/img/album/mine.jpg");
        view.name = created->name;
        return JsonForms::album(view, base);
    }
    if (albumId == likedAlbumId && !caller.userId.isEmpty()) {
        view.id = likedAlbumId;
        view.ids = likedAlbumId.toLongLong();
        view.type = QStringLiteral("2");
        view.userid = caller.userId;
        view.photo = QStringLiteral("/img/album/liked.jpg");
        view.name = MenkNames::display(QStringLiteral("durtai dagu"));
        return JsonForms::album(view, base);
    }
    *found = false;
    return {};
}

// Modules are rebuilt on every request, so changes to hiddenHomeTypes take effect at once. The
// loop runs backwards so removeAt never shifts an index still to be visited.
QString ServiceApi::_home(const Context& ctx, QJsonObject& reply, QString&) {
    QJsonArray modules = HomeModules::build(_catalogue, ctx.base);
    for (qsizetype i = modules.size() - 1; i >= 0; --i) {
        if (hiddenHomeTypes.contains(modules.at(i).toObject().value(QStringLiteral("type")).toInt()))
            modules.removeAt(i);
    }
    reply.insert(QStringLiteral("list"), modules);
    return {};
}

// Copies every member of the version reply. errorCode and msg, if present, are replaced afterwards
// by handle.
QString ServiceApi::_version(const Context& ctx, QJsonObject& reply, QString&) {
    const QJsonObject answer = version.toReply(ctx.base);
    for (auto it = answer.begin(); it != answer.end(); ++it)
        reply.insert(it.key(), it.value());
    return {};
}

QString ServiceApi::_songPath(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("id"), &id, msg); !code.isEmpty())
        return code;
    const CatalogueSong* song = _catalogue.song(id);
    if (!song) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    // The reply is replaced whole by the song detail, with the catalogue's audio path as the
    // stream location.
    reply = JsonForms::songDetail(*song, _catalogue, ctx.base, song->audioPath);
    return {};
}

// Needs a signed-in caller, unlike streaming.
QString ServiceApi::_downloadPath(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("id"), &id, msg); !code.isEmpty())
        return code;
    const CatalogueSong* song = _catalogue.song(id);
    if (!song) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    // Downloads come from their own path, so a test can fail a download without touching
    // streaming.
    const QString path = song->audioPath.isEmpty()
                             ? QString()
                             : QStringLiteral("/dl/") + JsonForms::audioFileName(song->audioPath);
    reply = JsonForms::songDetail(*song, _catalogue, ctx.base, path);
    return {};
}

// Does not check that the song exists. Anonymous callers and callers without an account get 0.
QString ServiceApi::_isLike(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("songid"), &id, msg); !code.isEmpty())
        return code;
    const UserStore::Account* account =
        ctx.caller.userId.isEmpty() ? nullptr : _users.findAccount(ctx.caller.userId);
    reply.insert(QStringLiteral("isLike"), account && account->likes.contains(id) ? 1 : 0);
    return {};
}

QString ServiceApi::_share(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("songid"), &id, msg); !code.isEmpty())
        return code;
    if (!_catalogue.song(id)) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    // The link is the request's base followed by /share/song?id= and the song id.
    reply.insert(QStringLiteral("link"), ctx.base + QStringLiteral("/share/song?id=") + id);
    return {};
}

QString ServiceApi::_newSongs(const Context& ctx, QJsonObject& reply, QString&) {
    // Listed in the order of newSongIds, without ids the catalogue lacks.
    reply.insert(QStringLiteral("list"), _songs(_catalogue.newSongIds, ctx.base));
    return {};
}

// An empty or all-blank str still succeeds, with two empty lists.
QString ServiceApi::_search(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString text;
    if (QString code = _text(ctx, QStringLiteral("str"), &text, msg); !code.isEmpty())
        return code;
    const QString needle = text.trimmed();
    // Whole words in order, whichever of the keyboard's candidates was picked for each, or
    // any part of a name as the service writes it.
    const QString key = MenkNames::searchKey(needle);
    // MenkNames::matches gets the trimmed typed text and the precomputed word keys. The second
    // test compares search keys as substrings, so part of a word also finds a name.
    auto matches = [&](const QString& name, const MenkNames::WordKeys& words) {
        return MenkNames::matches(words, needle) || MenkNames::searchKey(name).contains(key);
    };
    QJsonArray songs;
    QJsonArray singers;
    if (!needle.isEmpty()) {
        for (const CatalogueSinger& singer : _catalogue.singers) {
            if (matches(singer.name, singer.searchKeys))
                singers.append(JsonForms::singer(singer, ctx.base));
        }
        for (const CatalogueSong& song : _catalogue.songs) {
            // The limit is checked before each match, so at most 50 songs are returned, the first
            // in catalogue order. Singers have no limit.
            if (songs.size() >= 50)
                break;
            if (matches(song.name, song.searchKeys))
                songs.append(JsonForms::song(song, _catalogue, ctx.base));
        }
    }
    reply.insert(QStringLiteral("list"), songs);
    reply.insert(QStringLiteral("singer"), singers);
    return {};
}

QString ServiceApi::_singer(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("id"), &id, msg); !code.isEmpty())
        return code;
    const CatalogueSinger* singer = _catalogue.singer(id);
    if (!singer) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    QJsonArray list;
    // Songs come in the order songsOfSinger gives. A known singer with no songs gets an empty
    // list, not an error.
    for (const CatalogueSong* song : _catalogue.songsOfSinger(id))
        list.append(JsonForms::song(*song, _catalogue, ctx.base));
    reply.insert(QStringLiteral("singer"), JsonForms::singer(*singer, ctx.base));
    reply.insert(QStringLiteral("list"), list);
    return {};
}

QString ServiceApi::_singers(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString filter;
    // str is required even when empty, and an empty str lists every singer.
    if (QString code = _text(ctx, QStringLiteral("str"), &filter, msg); !code.isEmpty())
        return code;
    // The letter board sends one Latin letter: the singers whose name starts with it.
    // Anything longer is looked for anywhere in the name.
    QJsonArray list;
    for (const CatalogueSinger& singer : _catalogue.singers) {
        bool match = filter.isEmpty();
        // Example: "b" matches only singers whose Latin name starts with b or B, not ones that
        // merely contain it. "ba" matches anywhere in the Latin name, ignoring case, or anywhere
        // in the displayed name, with case.
        if (!match && filter.size() == 1)
            match = singer.latin.startsWith(filter, Qt::CaseInsensitive);
        else if (!match)
            match = singer.name.contains(filter) || singer.latin.contains(filter, Qt::CaseInsensitive);
        if (match)
            list.append(JsonForms::singer(singer, ctx.base));
    }
    reply.insert(QStringLiteral("list"), list);
    return {};
}

QString ServiceApi::_album(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("id"), &id, msg); !code.isEmpty())
        return code;
    bool found = false;
    // The album view decides not-found first, so the song lookup below only runs for an album that
    // exists.
    const QJsonObject album = _albumView(id, ctx.caller, ctx.base, &found);
    if (!found) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    QStringList songIds;
    // Same precedence as _albumView. Reaching the last branch means the id is "2" for a signed-in
    // caller. A caller without an account gets an empty list.
    if (const CatalogueAlbum* own = _catalogue.album(id))
        songIds = own->songIds;
    else if (const UserStore::CreatedAlbum* created = _users.createdAlbum(id))
        songIds = created->songIds;
    else if (const UserStore::Account* account = _users.findAccount(ctx.caller.userId))
        songIds = account->likes;
    reply.insert(QStringLiteral("album"), album);
    reply.insert(QStringLiteral("list"), _songs(songIds, ctx.base));
    return {};
}

QString ServiceApi::_albumGroup(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("groupid"), &id, msg); !code.isEmpty())
        return code;
    const CatalogueGroup* group = _catalogue.group(id);
    if (!group) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    QJsonArray list;
    bool found = false;
    // found is ignored here: an album id the group lists but nothing resolves appears as an empty
    // object, and the list keeps its length.
    for (const QString& albumId : group->albumIds)
        list.append(_albumView(albumId, ctx.caller, ctx.base, &found));
    reply.insert(QStringLiteral("list"), list);
    return {};
}

QString ServiceApi::_createdAlbums(const Context& ctx, QJsonObject& reply, QString&) {
    QJsonArray list;
    bool found = false;
    // Signed in by the table's flag, yet without an account the list is simply empty.
    if (const UserStore::Account* account = _users.findAccount(ctx.caller.userId)) {
        for (const UserStore::CreatedAlbum& album : account->created)
            list.append(_albumView(album.id, ctx.caller, ctx.base, &found));
    }
    reply.insert(QStringLiteral("list"), list);
    return {};
}

QString ServiceApi::_userAlbums(const Context& ctx, QJsonObject& reply, QString&) {
    const UserStore::Account* account = _users.findAccount(ctx.caller.userId);
    bool found = false;
    QJsonArray created;
    QJsonArray favourites;
    if (account) {
        for (const UserStore::CreatedAlbum& album : account->created)
            created.append(_albumView(album.id, ctx.caller, ctx.base, &found));
        // Favourites that no longer resolve, such as a created album since deleted, are left out
        // because found is tested for each.
        for (const QString& id : account->favourites) {
            const QJsonObject album = _albumView(id, ctx.caller, ctx.base, &found);
            if (found)
                favourites.append(album);
        }
    }
    // The caller is signed in here by the table's flag, so the liked album always resolves.
    const QJsonArray liked{_albumView(likedAlbumId, ctx.caller, ctx.base, &found)};
    // The liked songs come as a section without a kind: the client offers no actions on it.
    reply.insert(
        QStringLiteral("list"),
        QJsonArray{
            QJsonObject{{QStringLiteral("text"), MenkNames::display(QStringLiteral("minu johiyagsan"))},
                        {QStringLiteral("type"), 0},
                        {QStringLiteral("list"), created}},
            QJsonObject{{QStringLiteral("text"), MenkNames::display(QStringLiteral("minu hadagalagsan"))},
                        {QStringLiteral("type"), 1},
                        {QStringLiteral("list"), favourites}},
            QJsonObject{{QStringLiteral("text"), MenkNames::display(QStringLiteral("durtai dagu"))},
                        {QStringLiteral("list"), liked}},
        });
    return {};
}

QString ServiceApi::_favourite(const Context& ctx, QJsonObject&, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("albumid"), &id, msg); !code.isEmpty())
        return code;
    // The table does not require sign-in for this path, so the check is made here with the same
    // code handle would give.
    if (ctx.caller.userId.isEmpty()) {
        msg = signInMessage();
        return QLatin1String(codeSignIn);
    }
    // The liked album cannot be favourited, even though _albumExists accepts it. Favouriting an
    // album already in the list succeeds without saving.
    if (!_albumExists(id, ctx.caller) || id == likedAlbumId) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    UserStore::Account& account = _users.account(ctx.caller.userId);
    if (!account.favourites.contains(id)) {
        account.favourites.append(id);
        _users.save();
    }
    return {};
}

QString ServiceApi::_unfavourite(const Context& ctx, QJsonObject&, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("albumid"), &id, msg); !code.isEmpty())
        return code;
    if (ctx.caller.userId.isEmpty()) {
        msg = signInMessage();
        return QLatin1String(codeSignIn);
    }
    // Does not check that the album exists. Every copy of the id is removed, and the call succeeds
    // even when none was there.
    UserStore::Account& account = _users.account(ctx.caller.userId);
    if (account.favourites.removeAll(id) > 0)
        _users.save();
    return {};
}

QString ServiceApi::_removeMusic(const Context& ctx, QJsonObject&, QString& msg) {
    QString songId;
    QString albumId;
    if (QString code = _text(ctx, QStringLiteral("songid"), &songId, msg); !code.isEmpty())
        return code;
    if (QString code = _text(ctx, QStringLiteral("albumid"), &albumId, msg); !code.isEmpty())
        return code;
    // The table requires sign-in, so the caller's id is never empty here.
    UserStore::Account& account = _users.account(ctx.caller.userId);
    if (albumId == likedAlbumId) {
        if (account.likes.removeAll(songId) > 0)
            _users.save();
        return {};
    }
    QString owner;
    UserStore::CreatedAlbum* album = _users.createdAlbum(albumId, &owner);
    // Only the caller's own created albums can be edited, so catalogue albums and other users'
    // albums give the not-allowed code.
    if (!album || owner != ctx.caller.userId) {
        msg = MenkNames::display(QStringLiteral("erhe ugei"));
        return QLatin1String(codeNotAllowed);
    }
    if (album->songIds.removeAll(songId) > 0)
        _users.save();
    return {};
}

QString ServiceApi::_deleteAlbum(const Context& ctx, QJsonObject&, QString& msg) {
    QString albumId;
    if (QString code = _text(ctx, QStringLiteral("albumid"), &albumId, msg); !code.isEmpty())
        return code;
    if (ctx.caller.userId.isEmpty()) {
        msg = signInMessage();
        return QLatin1String(codeSignIn);
    }
    UserStore::Account& account = _users.account(ctx.caller.userId);
    // Searching only the caller's own created list means another user's album, a catalogue album
    // or "2" all find nothing here and give not-allowed.
    const auto removed = account.created.removeIf([&](const auto& album) { return album.id == albumId; });
    if (removed == 0) {
        msg = MenkNames::display(QStringLiteral("erhe ugei"));
        return QLatin1String(codeNotAllowed);
    }
    _users.save();
    return {};
}

QString ServiceApi::_addMusic(const Context& ctx, QJsonObject&, QString& msg) {
    QString songId;
    QString albumId;
    if (QString code = _text(ctx, QStringLiteral("songid"), &songId, msg); !code.isEmpty())
        return code;
    if (QString code = _text(ctx, QStringLiteral("albumid"), &albumId, msg); !code.isEmpty())
        return code;
    // Unlike removal, adding requires the song to exist in the catalogue.
    if (!_catalogue.song(songId)) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    UserStore::Account& account = _users.account(ctx.caller.userId);
    // The liked songs are the album with id "2" of every user.
    if (albumId == likedAlbumId) {
        if (!account.likes.contains(songId)) {
            // Prepended, so the liked list runs newest first. A song already liked is left where
            // it is and nothing is saved.
            account.likes.prepend(songId);
            _users.save();
        }
        return {};
    }
    QString owner;
    UserStore::CreatedAlbum* album = _users.createdAlbum(albumId, &owner);
    if (!album || owner != ctx.caller.userId) {
        msg = MenkNames::display(QStringLiteral("erhe ugei"));
        return QLatin1String(codeNotAllowed);
    }
    if (!album->songIds.contains(songId)) {
        // Created albums grow at the end, in the order songs are added.
        album->songIds.append(songId);
        _users.save();
    }
    return {};
}

QString ServiceApi::_addAlbum(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString name;
    if (QString code = _text(ctx, QStringLiteral("name"), &name, msg); !code.isEmpty())
        return code;
    // The length limit is in UTF-16 units and applies after trimming, so "  x  " is stored as "x".
    name = name.trimmed();
    if (name.isEmpty() || name.size() > 200) {
        msg = QStringLiteral("an album needs a name of 1 to 200 characters");
        return QLatin1String(codeBadRequest);
    }
    UserStore::CreatedAlbum album;
    album.ids = _users.nextAlbumIds();
    album.id = QString::number(album.ids);
    album.name = name;
    _users.account(ctx.caller.userId).created.append(album);
    _users.save();
    // num is the numeric id, the same number whose text is the album's id.
    reply.insert(QStringLiteral("num"), album.ids);
    return {};
}

QString ServiceApi::_unlike(const Context& ctx, QJsonObject&, QString& msg) {
    QString songId;
    if (QString code = _text(ctx, QStringLiteral("songid"), &songId, msg); !code.isEmpty())
        return code;
    // Same effect as _removeMusic with album id "2", but only songid is required.
    if (_users.account(ctx.caller.userId).likes.removeAll(songId) > 0)
        _users.save();
    return {};
}

QString ServiceApi::_userInfo(const Context& ctx, QJsonObject& reply, QString& msg) {
    // The caller must also be a catalogue user. Anonymous callers, and tokens for users that the
    // catalogue lacks, get the sign-in code.
    const CatalogueUser* user = _catalogue.user(ctx.caller.userId);
    if (!user) {
        msg = signInMessage();
        return QLatin1String(codeSignIn);
    }
    const UserStore::Account* account = _users.findAccount(user->id);
    reply.insert(QStringLiteral("user"),
                 JsonForms::user(*user, account ? int(account->likes.size()) : 0, ctx.base));
    return {};
}

QString ServiceApi::_memberSongs(const Context& ctx, QJsonObject& reply, QString& msg) {
    QString id;
    if (QString code = _text(ctx, QStringLiteral("memberid"), &id, msg); !code.isEmpty())
        return code;
    const CatalogueMemberPlan* plan = _catalogue.memberPlan(id);
    if (!plan) {
        msg = notFoundMessage();
        return QLatin1String(codeNotFound);
    }
    reply.insert(QStringLiteral("list"), _songs(plan->songIds, ctx.base));
    return {};
}

// Every plan is listed. now is 1 only for the signed-in caller's current plan, so anonymous
// callers see 0 everywhere.
QString ServiceApi::_memberList(const Context& ctx, QJsonObject& reply, QString&) {
    const CatalogueUser* user = _catalogue.user(ctx.caller.userId);
    QJsonArray list;
    for (const CatalogueMemberPlan& plan : _catalogue.memberPlans) {
        const bool now = user && user->memberPlanId == plan.id;
        list.append(QJsonObject{{QStringLiteral("id"), plan.id},
                                {QStringLiteral("name"), plan.name},
                                {QStringLiteral("now"), now ? 1 : 0}});
    }
    reply.insert(QStringLiteral("list"), list);
    return {};
}
