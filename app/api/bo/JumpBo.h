#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Where a home-page item or a section's "more" link leads (screens/JumpNavigation follows it).
struct JumpBo {
    std::optional<QString> newsong;
    std::optional<QString> singer;
    std::optional<QString> vip;
    std::optional<QString> groupid;
    std::optional<QString> albumid;
    std::optional<QString> singerid;
    std::optional<QString> songid;
    std::optional<QString> songIds; // carried; it leads nowhere
    std::optional<QString> weburl;
    std::optional<QString> url;

    // Throws JsonDecodeError.
    static JumpBo fromJson(const QJsonObject& json);

    bool operator==(const JumpBo& other) const = default;
};
