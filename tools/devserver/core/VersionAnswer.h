#pragma once

#include <QJsonObject>
#include <QString>

// What "/home/getVersion" answers. `web` may be an address, a path on this server, or one of
// the words "installer" (the setup program of the next version), "page" (the download page)
// and "" (no member at all, so the client falls back to its web site).
struct VersionAnswer {
    int type = 0;
    QString web;
    QString text;
    bool hasText = false;

    static constexpr const char* installerPath = "/download/Tavelo-Setup-1.0.12.exe";
    static constexpr const char* diskImagePath = "/download/Tavelo-1.0.12.dmg";
    static constexpr const char* pagePath = "/download";

    QJsonObject toReply(const QString& base) const;
    static bool fromJson(const QJsonObject& object, VersionAnswer* answer, QString* error);
    QJsonObject toJson() const;
};
