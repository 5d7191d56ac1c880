#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A singer in a list.
struct SingerBo {
    QString id;
    QString photos;
    QString name; // Menk-coded
    std::optional<QString> resume;

    // Throws JsonDecodeError.
    static SingerBo fromJson(const QJsonObject& json);

    bool operator==(const SingerBo& other) const = default;
};
