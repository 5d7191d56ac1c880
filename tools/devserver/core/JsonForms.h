#pragma once

#include "Catalogue.h"
#include "UserStore.h"

#include <QJsonObject>
#include <QString>

// The service's JSON forms of songs, albums, singers and users. `base` is "https://host:port"
// as the client reached us, so every picture and audio address points back at this server.
namespace JsonForms {

QJsonObject song(const CatalogueSong& song, const Catalogue& catalogue, const QString& base);
QJsonObject songDetail(const CatalogueSong& song, const Catalogue& catalogue, const QString& base,
                       const QString& audioPath);
QJsonObject singer(const CatalogueSinger& singer, const QString& base);
QJsonObject user(const CatalogueUser& user, int songCount, const QString& base);

struct AlbumView {
    QString id;
    qint64 ids = 0;
    QString type;
    QString userid;
    int fnum = 0;
    QString photo;
    QString resume;
    QString name;
    bool favourited = false;
};
QJsonObject album(const AlbumView& view, const QString& base);

QString absolute(const QString& base, const QString& path);
QString audioFileName(const QString& audioPath);

} // namespace JsonForms
