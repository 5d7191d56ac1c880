#pragma once

#include "api/OrderedJson.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The signed-in user, or the user who scanned a login code.
struct UserBo {
    QString id;
    QString name;
    QString photos; // avatar address
    std::optional<QString> sex;
    std::optional<qint64> vip;       // 1: a member
    std::optional<QString> homedown; // hometown
    std::optional<QString> membertime;
    std::optional<QString> songcount;

    // Throws JsonDecodeError.
    static UserBo fromJson(const QJsonObject& json);
    // "id", "name", "photos", "sex", "vip", "homedown", "membertime", "songcount" in this order,
    // values unchanged (absent ones null).
    OrderedJson toJson() const;

    bool operator==(const UserBo& other) const = default;
};
