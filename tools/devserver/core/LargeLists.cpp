#include "LargeLists.h"

#include "JsonForms.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct SizeMember {
    const char* name;
    int LargeLists::Sizes::*field;
};

constexpr SizeMember sizeMembers[] = {
    {"albumSongs", &LargeLists::Sizes::albumSongs},
    {"singerSongs", &LargeLists::Sizes::singerSongs},
    {"searchSongs", &LargeLists::Sizes::searchSongs},
    {"searchSingers", &LargeLists::Sizes::searchSingers},
};

bool succeeded(const QJsonObject& reply) {
    return reply.value(QStringLiteral("errorCode")).toString() == QLatin1String("0");
}

QJsonObject bodyOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

} // namespace

LargeLists::LargeLists(const Catalogue& catalogue)
    : _catalogue(catalogue) {}

LargeLists::ControlAnswer LargeLists::control(const QByteArray& method, const QJsonObject& body) {
    const auto describe = [this] {
        QJsonObject sizes;
        for (const SizeMember& member : sizeMembers)
            sizes.insert(QLatin1String(member.name), _sizes.*member.field);
        return ControlAnswer{200, {}, sizes};
    };
    if (method == "GET")
        return describe();
    if (method == "DELETE") {
        clear();
        return describe();
    }
    if (method != "POST")
        return {404, QStringLiteral("no control %1 catalogue").arg(QString::fromLatin1(method)), {}};

    // Checked whole before anything changes: a refused request leaves the sizes as they were.
    Sizes next = _sizes;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const SizeMember* known = nullptr;
        for (const SizeMember& member : sizeMembers) {
            if (it.key() == QLatin1String(member.name))
                known = &member;
        }
        if (!known)
            return {400, QStringLiteral("unknown member %1").arg(it.key()), {}};
        const double value = it.value().toDouble(-1);
        if (!it.value().isDouble() || value != double(qint64(value)) || value < 0 || value > maxSize)
            return {
                400, QStringLiteral("%1 must be a whole number from 0 to %2").arg(it.key()).arg(maxSize), {}};
        next.*known->field = int(value);
    }
    _sizes = next;
    return describe();
}

const char* LargeLists::_songMember(const QString& path) {
    if (path == QLatin1String("/pcsong/getPath") || path == QLatin1String("/download/getPath"))
        return "id";
    if (path == QLatin1String("/Palbum/isLikeMusic") || path == QLatin1String("/pcsong/sharing"))
        return "songid";
    return nullptr;
}

qint64 LargeLists::_position(const QString& id) {
    bool number = false;
    const qint64 value = id.toLongLong(&number);
    // Only the plain decimal form: "+10000001" or " 10000001" is another id.
    if (!number || value < firstId || value >= firstId + maxSize || QString::number(value) != id)
        return -1;
    return value - firstId;
}

QByteArray LargeLists::request(const QString& path, const QByteArray& body) const {
    const char* member = _songMember(path);
    if (!member || _catalogue.songs.isEmpty())
        return body;
    QJsonObject object = bodyOf(body);
    const qint64 k = _position(object.value(QLatin1String(member)).toString());
    if (k < 0)
        return body;
    object.insert(QLatin1String(member), _catalogue.songs.at(k % _catalogue.songs.size()).id);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject LargeLists::_song(qint64 k, const QString& base) const {
    const CatalogueSong& model = _catalogue.songs.at(k % _catalogue.songs.size());
    QJsonObject song = JsonForms::song(model, _catalogue, base);
    song.insert(QStringLiteral("id"), QString::number(firstId + k));
    song.insert(QStringLiteral("ids"), firstId + k);
    song.insert(QStringLiteral("name"), model.name + QLatin1Char(' ') + QString::number(k + 1));
    if (!model.photo.isEmpty())
        song.insert(QStringLiteral("photos"),
                    JsonForms::absolute(base, model.photo) + QStringLiteral("?v=%1").arg(k + 1));
    return song;
}

void LargeLists::enlarge(const QString& path, const QByteArray& body, QJsonObject& reply,
                         const QString& base) const {
    if (!succeeded(reply) || _catalogue.songs.isEmpty())
        return;
    const auto songs = [&](int count) {
        QJsonArray list;
        for (qint64 k = 0; k < count; ++k)
            list.append(_song(k, base));
        return list;
    };

    if (const char* member = _songMember(path)) {
        // A song of a long list answers under its own id and name.
        const qint64 k = _position(bodyOf(body).value(QLatin1String(member)).toString());
        if (k < 0 || !reply.contains(QStringLiteral("id")))
            return;
        const QJsonObject own = _song(k, base);
        for (const char* field : {"id", "ids", "name", "photos"})
            reply.insert(QLatin1String(field), own.value(QLatin1String(field)));
        return;
    }
    if (path == QLatin1String("/PcAlbumSong/getSongList")) {
        // The catalogue's albums only: the user's own albums and liked songs keep theirs.
        if (_sizes.albumSongs > 0 && _catalogue.album(bodyOf(body).value(QStringLiteral("id")).toString()))
            reply.insert(QStringLiteral("list"), songs(_sizes.albumSongs));
        return;
    }
    if (path == QLatin1String("/psinger/getSongList")) {
        if (_sizes.singerSongs > 0)
            reply.insert(QStringLiteral("list"), songs(_sizes.singerSongs));
        return;
    }
    if (path == QLatin1String("/pcsong/search")) {
        if (bodyOf(body).value(QStringLiteral("str")).toString().trimmed().isEmpty())
            return;
        if (_sizes.searchSongs > 0)
            reply.insert(QStringLiteral("list"), songs(_sizes.searchSongs));
        if (_sizes.searchSingers > 0 && !_catalogue.singers.isEmpty()) {
            QJsonArray singers;
            for (qint64 k = 0; k < _sizes.searchSingers; ++k)
                singers.append(JsonForms::singer(_catalogue.singers.at(k % _catalogue.singers.size()), base));
            reply.insert(QStringLiteral("singer"), singers);
        }
    }
}
