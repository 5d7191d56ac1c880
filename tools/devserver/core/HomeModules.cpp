#include "HomeModules.h"

#include "JsonForms.h"
#include "MenkNames.h"

#include <QJsonObject>

namespace HomeModules {
namespace {

QJsonObject module(int type, const QString& title, const QJsonArray& content, const QJsonValue& more) {
    QJsonObject object{{QStringLiteral("type"), type}, {QStringLiteral("content"), content}};
    if (!title.isNull())
        object.insert(QStringLiteral("title"), title);
    if (!more.isUndefined())
        object.insert(QStringLiteral("more"), more);
    return object;
}

QJsonObject item(const QString& photo, const QString& text, const QString& msg, const QJsonValue& data) {
    QJsonObject object{{QStringLiteral("photos"), photo}, {QStringLiteral("text"), text}};
    if (!msg.isNull())
        object.insert(QStringLiteral("msg"), msg);
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return object;
}

QJsonObject jump(const QString& key, const QString& value) {
    return {{key, value}};
}

QJsonArray songItems(const Catalogue& c, const QStringList& ids, const QString& base) {
    QJsonArray items;
    for (const QString& id : ids) {
        const CatalogueSong* song = c.song(id);
        if (!song)
            continue;
        const CatalogueSinger* singer = c.singer(song->singerId);
        items.append(item(base + song->photo, song->name, singer ? singer->name : QString(),
                          jump(QStringLiteral("songid"), song->id)));
    }
    return items;
}

} // namespace

QJsonArray build(const Catalogue& c, const QString& base) {
    QJsonArray modules;

    QJsonArray banners;
    for (const CatalogueBanner& banner : c.banners) {
        QJsonValue data;
        if (!banner.jumpKey.isEmpty()) {
            const bool address =
                banner.jumpKey == QLatin1String("weburl") || banner.jumpKey == QLatin1String("url");
            data = jump(banner.jumpKey, address ? base + banner.jumpValue : banner.jumpValue);
        }
        banners.append(item(base + banner.photo, banner.text, QString(), data));
    }
    modules.append(module(1, QString(), banners, QJsonValue::Undefined));

    modules.append(module(4, MenkNames::display(QStringLiteral("sin e dagu")),
                          songItems(c, c.newSongIds.mid(0, 12), base),
                          jump(QStringLiteral("newsong"), QStringLiteral("1"))));

    QJsonArray singers;
    for (int i = 0; i < 8 && i < c.singers.size(); ++i) {
        const CatalogueSinger& singer = c.singers[i];
        singers.append(
            item(base + singer.photo, singer.name, QString(), jump(QStringLiteral("singerid"), singer.id)));
    }
    modules.append(module(2, MenkNames::display(QStringLiteral("dagulaqi")), singers,
                          jump(QStringLiteral("singer"), QStringLiteral("1"))));

    // A module the client does not know takes no room, nor do the download and ccp lines.
    modules.append(module(6, MenkNames::display(QStringLiteral("tatahu")), {}, QJsonValue::Undefined));

    for (int g = 0; g < 2 && g < c.groups.size(); ++g) {
        const CatalogueGroup& group = c.groups[g];
        QJsonArray albums;
        for (int i = 0; i < 8 && i < group.albumIds.size(); ++i) {
            const CatalogueAlbum* album = c.album(group.albumIds[i]);
            albums.append(item(base + album->photo, album->name, QString(),
                               jump(QStringLiteral("albumid"), album->id)));
        }
        modules.append(module(3, group.title, albums, jump(QStringLiteral("groupid"), group.id)));
    }

    modules.append(
        module(unknownType, MenkNames::display(QStringLiteral("sin e")), {}, QJsonValue::Undefined));

    QStringList vipSongs;
    for (const CatalogueSong& song : c.songs) {
        if (song.vip && vipSongs.size() < 10)
            vipSongs.append(song.id);
    }
    modules.append(module(4, MenkNames::display(QStringLiteral("gesigun u dagu")),
                          songItems(c, vipSongs, base), jump(QStringLiteral("vip"), QStringLiteral("1"))));

    modules.append(module(7, QString(), {}, QJsonValue::Undefined));

    // A "more" that is not an object: the client shows the title without a link.
    QStringList hot;
    for (int i = 0; i < 10 && i < c.songs.size(); ++i)
        hot.append(c.songs[i * 17 % c.songs.size()].id);
    modules.append(module(4, MenkNames::display(QStringLiteral("aldartai dagu")), songItems(c, hot, base),
                          QStringLiteral("none")));

    modules.append(module(5, QString(),
                          {item(QString(), QStringLiteral("Tavelo demo service - local test data"), QString(),
                                QJsonValue::Undefined)},
                          QJsonValue::Undefined));
    return modules;
}

} // namespace HomeModules
