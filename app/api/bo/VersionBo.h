#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The answer of the update check.
struct VersionBo {
    // 0: no new version; 1: a new version the user may decline; 2: one the user must take.
    qint64 type = 0;
    std::optional<QString> web;  // download page
    std::optional<QString> text; // release notes

    // Throws JsonDecodeError.
    static VersionBo fromJson(const QJsonObject& json);

    bool operator==(const VersionBo& other) const = default;
};
