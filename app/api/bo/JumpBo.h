#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Where a home-page item or a section's "more" link leads.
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

    // Acts on every field that is set, in the fixed order newsong, vip, singer, singerid,
    // groupid, albumid, songid, weburl, url; each starts its own navigation without waiting
    // for the others, so the last page opened ends on top.
    void jump() const;

    // The play service plays a song for a link that names one; until it installs this
    // handler such links are logged and go nowhere.
    static void setPlayWithSongIdHandler(std::function<void(const QString& songId)> handler);

    bool operator==(const JumpBo& other) const = default;
};
