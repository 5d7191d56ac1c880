#pragma once

#include "api/OrderedJson.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// A song in a list.
struct SongBo {
    QString id;
    // The second identifier, a number or a text as the service sends it (see idsText()).
    QJsonValue ids = QJsonValue(QJsonValue::Null);
    QString name; // Menk-coded
    QString sn;   // singer name, Menk-coded
    std::optional<bool> vip;
    std::optional<QString> photos;

    // Throws JsonDecodeError.
    static SongBo fromJson(const QJsonObject& json);
    // "id", "ids", "name", "sn", "vip", "photos" in this order, values unchanged (absent ones null).
    OrderedJson toJson() const;
    // The text form of `ids`: with the audio address it names the downloaded file.
    QString idsText() const;
    // "SongBo{id: <id>, name: <name>}"
    QString toString() const;

    bool operator==(const SongBo& other) const = default;
};
