#include "JsonForms.h"

#include <QUrl>

namespace JsonForms {

QString absolute(const QString& base, const QString& path) {
    if (path.isEmpty())
        return {};
    // Paths may hold spaces (one song's file name does): the address keeps them as they are,
    // the way the service writes them, and the client escapes them itself.
    return base + path;
}

QString audioFileName(const QString& audioPath) {
    return audioPath.mid(audioPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QJsonObject song(const CatalogueSong& s, const Catalogue& catalogue, const QString& base) {
    const CatalogueSinger* singer = catalogue.singer(s.singerId);
    return {
        {QStringLiteral("id"), s.id},           {QStringLiteral("ids"), s.ids},
        {QStringLiteral("name"), s.name},       {QStringLiteral("sn"), singer ? singer->name : QString()},
        {QStringLiteral("vip"), s.vip ? 1 : 0}, {QStringLiteral("photos"), absolute(base, s.photo)},
    };
}

QJsonObject songDetail(const CatalogueSong& s, const Catalogue& catalogue, const QString& base,
                       const QString& audioPath) {
    QJsonObject object = song(s, catalogue, base);
    if (!audioPath.isEmpty())
        object.insert(QStringLiteral("path"), absolute(base, audioPath));
    object.insert(QStringLiteral("lrc"), s.lrc);
    object.insert(QStringLiteral("listingpay"), s.listingpay);
    return object;
}

QJsonObject singer(const CatalogueSinger& s, const QString& base) {
    QJsonObject object{
        {QStringLiteral("id"), s.id},
        {QStringLiteral("photos"), absolute(base, s.photo)},
        {QStringLiteral("name"), s.name},
    };
    object.insert(QStringLiteral("resume"), s.resume.isNull() ? QJsonValue() : QJsonValue(s.resume));
    return object;
}

QJsonObject user(const CatalogueUser& u, int songCount, const QString& base) {
    QJsonObject object{
        {QStringLiteral("id"), u.id},
        {QStringLiteral("name"), u.name},
        {QStringLiteral("photos"), absolute(base, u.photo)},
        {QStringLiteral("sex"), u.sex},
        {QStringLiteral("vip"), u.vip},
        {QStringLiteral("homedown"), u.homedown},
        {QStringLiteral("songcount"), QString::number(songCount)},
    };
    object.insert(QStringLiteral("membertime"),
                  u.membertime.isEmpty() ? QJsonValue() : QJsonValue(u.membertime));
    return object;
}

QJsonObject album(const AlbumView& view, const QString& base) {
    return {
        {QStringLiteral("id"), view.id},
        {QStringLiteral("type"), view.type},
        {QStringLiteral("ids"), view.ids},
        {QStringLiteral("userid"), view.userid},
        {QStringLiteral("fnum"), QString::number(view.fnum)},
        {QStringLiteral("photos"), absolute(base, view.photo)},
        {QStringLiteral("shareurl"), base + QStringLiteral("/share/album?id=") + view.id},
        {QStringLiteral("resume"), view.resume},
        {QStringLiteral("isfavorite"), view.favourited ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("name"), view.name},
    };
}

} // namespace JsonForms
