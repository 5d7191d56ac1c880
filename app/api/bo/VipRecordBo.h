#pragma once

#include <QJsonObject>
#include <QString>

// One membership plan or purchase record.
struct VipRecordBo {
    QString id;
    QString name;
    qint64 now = 0; // 1: the user's current plan

    // Throws JsonDecodeError.
    static VipRecordBo fromJson(const QJsonObject& json);

    bool operator==(const VipRecordBo& other) const = default;
};
