#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// An album: the service's own and users' albums alike.
struct AlbumBo {
    QString id;
    QString type; // as the service gives it; carried, not interpreted
    // Second identifier; its text form (idsText()) is the "albumid" of favouring and of
    // removing a song.
    QJsonValue ids = QJsonValue(QJsonValue::Null);
    QString userid; // who created it
    QString fnum;   // how many users favourited it, in decimal
    QString photos;
    std::optional<QString> shareurl;
    std::optional<QString> resume;
    // "2" when the signed-in user has favourited the album.
    std::optional<QString> isfavorite;
    std::optional<QString> name;

    // Throws JsonDecodeError.
    static AlbumBo fromJson(const QJsonObject& json);
    QString idsText() const;
    // A copy with a new favourite count and favourite mark.
    AlbumBo copyWith(const QString& fnum, const std::optional<QString>& isfavorite) const;

    bool operator==(const AlbumBo& other) const = default;
};
