/*
 * Converts the /home/getVersion answer between its stored JSON form and the reply sent to clients.
 * fromJson checks the member types, toJson writes them back, and toReply turns the web keyword or
 * path into a full address using the request's base.
 */
#include "VersionAnswer.h"

QJsonObject VersionAnswer::toReply(const QString& base) const {
    QJsonObject reply{{QStringLiteral("type"), type}};
    QString address;
    // Keywords map to fixed download paths, and a value starting with "/" is appended to base.
    // Anything else, including "", is used unchanged, and an empty result leaves "web" out.
    if (web == QLatin1String("installer"))
        address = base + QLatin1String(installerPath);
    else if (web == QLatin1String("dmg"))
        address = base + QLatin1String(diskImagePath);
    else if (web == QLatin1String("page"))
        address = base + QLatin1String(pagePath);
    else if (web.startsWith(QLatin1Char('/')))
        address = base + web;
    else
        address = web;
    if (!address.isEmpty())
        reply.insert(QStringLiteral("web"), address);
    if (hasText)
        reply.insert(QStringLiteral("text"), text);
    return reply;
}

bool VersionAnswer::fromJson(const QJsonObject& object, VersionAnswer* answer, QString* error) {
    VersionAnswer result;
    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isDouble()) {
        *error = QStringLiteral("\"type\" must be a number");
        return false;
    }
    result.type = type.toInt();
    const QJsonValue web = object.value(QStringLiteral("web"));
    if (!web.isUndefined() && !web.isNull() && !web.isString()) {
        *error = QStringLiteral("\"web\" must be a text");
        return false;
    }
    result.web = web.toString();
    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!text.isUndefined() && !text.isNull() && !text.isString()) {
        *error = QStringLiteral("\"text\" must be a text");
        return false;
    }
    // hasText separates a missing or null "text" from an empty one, so "text" is sent only when it
    // was given.
    result.hasText = text.isString();
    result.text = text.toString();
    *answer = result;
    return true;
}

QJsonObject VersionAnswer::toJson() const {
    // "web" is always written, even when empty, so fromJson reads the object back unchanged.
    QJsonObject object{{QStringLiteral("type"), type}, {QStringLiteral("web"), web}};
    if (hasText)
        object.insert(QStringLiteral("text"), text);
    return object;
}
