#pragma once

#include "MenkNames.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The demo catalogue: everything the service knows that does not belong to a user. Built
// once from fixed tables, so ids stay the same from one start to the next and what users
// stored (likes, favourites) keeps pointing at the same songs and albums.
struct CatalogueSinger {
    QString id;
    QString latin;
    QString name; // as served (Menk when the converter is there)
    QString resume;
    QString photo; // path on this server
    MenkNames::WordKeys searchKeys;
};

struct CatalogueSong {
    QString id;
    qint64 ids = 0;
    QString latin;
    QString name;
    QString singerId;
    QString albumId;
    bool vip = false;
    int listingpay = 0; // 1: members hear the whole song
    QString audioPath;  // path on this server; empty for the song that has none
    int tune = 0;       // which generated tune it plays
    double seconds = 0;
    QString lrc;
    QString photo;
    MenkNames::WordKeys searchKeys;
};

struct CatalogueAlbum {
    QString id;
    qint64 ids = 0;
    QString type;
    QString latin;
    QString name;
    QString resume;
    QString photo;
    QString singerId;
    QString groupId;
    int baseFnum = 0; // favourites from people who are not demo users
    QStringList songIds;
};

struct CatalogueGroup {
    QString id;
    QString latin;
    QString title;
    QStringList albumIds;
};

struct CatalogueMemberPlan {
    QString id;
    QString name;
    QStringList songIds;
};

struct CatalogueUser {
    QString id;
    QString latin;
    QString name;
    QString photo;
    QString sex;
    int vip = 0;
    QString homedown;
    QString membertime;
    QString memberPlanId;
};

struct CatalogueBanner {
    QString photo;
    QString text;
    QString jumpKey; // member of the jump object, or empty for a banner without one
    QString jumpValue;
};

struct Tune {
    int index = 0;
    double seconds = 0;
    QString file; // relative to the state folder
};

class Catalogue {
public:
    QList<CatalogueSinger> singers;
    QList<CatalogueSong> songs;
    QList<CatalogueAlbum> albums;
    QList<CatalogueGroup> groups;
    QList<CatalogueMemberPlan> memberPlans;
    QList<CatalogueUser> users;
    QList<CatalogueBanner> banners;
    QList<Tune> tunes;
    QStringList newSongIds;
    QString vipOnlySongId;
    QString pathlessSongId;

    void index();
    const CatalogueSinger* singer(const QString& id) const;
    const CatalogueSong* song(const QString& id) const;
    const CatalogueAlbum* album(const QString& id) const;
    const CatalogueGroup* group(const QString& id) const;
    const CatalogueMemberPlan* memberPlan(const QString& id) const;
    const CatalogueUser* user(const QString& id) const;
    QList<const CatalogueSong*> songsOfSinger(const QString& singerId) const;

private:
    QHash<QString, qsizetype> _singers, _songs, _albums, _groups, _plans, _users;
};
