/*
 * Answers id lookups over the catalogue's public lists through hashes from id to list position.
 * index() rebuilds the hashes, and each lookup returns a pointer into the matching list, or null
 * when the id is unknown.
 */
#include "Catalogue.h"

namespace {

// QHash::insert replaces an existing key, so with a duplicate id the last item wins.
template <typename T> void build(QHash<QString, qsizetype>& map, const QList<T>& items) {
    map.clear();
    for (qsizetype i = 0; i < items.size(); ++i)
        map.insert(items[i].id, i);
}

template <typename T>
const T* find(const QHash<QString, qsizetype>& map, const QList<T>& items, const QString& id) {
    const auto it = map.constFind(id);
    // The pointer points into the list, so it holds only while that list is not changed.
    return it == map.cend() ? nullptr : &items[*it];
}

} // namespace

// Must run again after any list changes, since the hashes store positions, not items.
void Catalogue::index() {
    build(_singers, singers);
    build(_songs, songs);
    build(_albums, albums);
    build(_groups, groups);
    build(_plans, memberPlans);
    build(_users, users);
}

const CatalogueSinger* Catalogue::singer(const QString& id) const {
    return find(_singers, singers, id);
}

const CatalogueSong* Catalogue::song(const QString& id) const {
    return find(_songs, songs, id);
}

const CatalogueAlbum* Catalogue::album(const QString& id) const {
    return find(_albums, albums, id);
}

const CatalogueGroup* Catalogue::group(const QString& id) const {
    return find(_groups, groups, id);
}

const CatalogueMemberPlan* Catalogue::memberPlan(const QString& id) const {
    return find(_plans, memberPlans, id);
}

const CatalogueUser* Catalogue::user(const QString& id) const {
    return find(_users, users, id);
}

// A linear scan in list order that does not use the hashes, so it works before index() too.
QList<const CatalogueSong*> Catalogue::songsOfSinger(const QString& singerId) const {
    QList<const CatalogueSong*> result;
    for (const CatalogueSong& song : songs) {
        if (song.singerId == singerId)
            result.append(&song);
    }
    return result;
}
