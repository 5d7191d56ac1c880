/*
 * Restates, apart from the server, the member types the client demands of each reply of the
 * service. Each check takes an object and returns an empty string when it passes, or the first
 * problem it finds. all chains several checks and keeps the first non-empty result. listOf and
 * object descend into nested arrays and objects, prefixing the key so a failure reads like
 * "list[]: id is not a text". The record checks are built from the four leaf checks, and success
 * checks the envelope before any body check is worth running.
 */
#pragma once

// The decoding rules the client applies to the service's JSON, written out independently of
// the server: each check returns "" when the object decodes, or what is wrong with it.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace formcheck {

using Check = std::function<QString(const QJsonObject&)>;

// Passes only for a JSON string; a missing member or null fails just as a number does.
inline QString requiredText(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).isString() ? QString() : QStringLiteral("%1 is not a text").arg(key);
}

// Missing and null both pass, so the server may leave the member out; only a present value of
// another type fails.
inline QString optionalText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() || v.isString() ? QString()
                                                         : QStringLiteral("%1 is not a text").arg(key);
}

// QJsonValue holds every JSON number as a double, so isDouble accepts any number, whole or not,
// while a number sent as text such as "5" fails.
inline QString optionalInteger(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() || v.isDouble() ? QString()
                                                         : QStringLiteral("%1 is not a number").arg(key);
}

inline QString requiredInteger(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).isDouble() ? QString() : QStringLiteral("%1 is not a number").arg(key);
}

// Every check in the list has already run when the list is built; only the first non-empty result
// in written order is reported, e.g. {"", "name is not a text", "sn is not a text"} gives "name is
// not a text".
inline QString all(std::initializer_list<QString> problems) {
    for (const QString& p : problems) {
        if (!p.isEmpty())
            return p;
    }
    return {};
}

// An empty array passes. The first bad element stops the walk, and an item's problem is nested
// under the key, e.g. a list whose first item lacks id gives "list[]: id is not a text".
inline QString listOf(const QJsonObject& o, const char* key, const Check& item) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return QStringLiteral("%1 is not a list").arg(key);
    for (const QJsonValue& element : v.toArray()) {
        if (!element.isObject())
            return QStringLiteral("an element of %1 is not an object").arg(key);
        if (const QString p = item(element.toObject()); !p.isEmpty())
            return QStringLiteral("%1[]: %2").arg(key, p);
    }
    return {};
}

inline QString object(const QJsonObject& o, const char* key, const Check& check) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isObject())
        return QStringLiteral("%1 is not an object").arg(key);
    return check(v.toObject());
}

inline QString song(const QJsonObject& o) {
    return all(
        {requiredText(o, "id"), requiredText(o, "name"), requiredText(o, "sn"), optionalText(o, "photos")});
}

inline QString songDetail(const QJsonObject& o) {
    return all({requiredText(o, "id"), requiredText(o, "name"), requiredText(o, "sn"),
                optionalText(o, "photos"), optionalText(o, "path"), optionalText(o, "lrc"),
                optionalInteger(o, "listingpay")});
}

// fnum and userid must be text here even though they carry numbers; the tests read fnum through
// toString().toInt().
inline QString album(const QJsonObject& o) {
    return all({requiredText(o, "id"), requiredText(o, "type"), requiredText(o, "userid"),
                requiredText(o, "fnum"), requiredText(o, "photos"), optionalText(o, "shareurl"),
                optionalText(o, "resume"), optionalText(o, "isfavorite"), optionalText(o, "name")});
}

inline QString albumDetail(const QJsonObject& o) {
    return all({object(o, "album", album), listOf(o, "list", song)});
}

inline QString singer(const QJsonObject& o) {
    return all({requiredText(o, "id"), requiredText(o, "photos"), requiredText(o, "name"),
                optionalText(o, "resume")});
}

inline QString singerDetail(const QJsonObject& o) {
    return all({object(o, "singer", singer), listOf(o, "list", song)});
}

inline QString search(const QJsonObject& o) {
    return all({listOf(o, "list", song), listOf(o, "singer", singer)});
}

inline QString user(const QJsonObject& o) {
    return all({requiredText(o, "id"), requiredText(o, "name"), requiredText(o, "photos"),
                optionalText(o, "sex"), optionalInteger(o, "vip"), optionalText(o, "homedown"),
                optionalText(o, "membertime"), optionalText(o, "songcount")});
}

// Missing or null data passes. Keys outside the listed ones are ignored and each listed one may be
// absent, so an empty object passes too.
inline QString jump(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        return QStringLiteral("data is not an object");
    const QJsonObject o = v.toObject();
    for (const char* key : {"newsong", "singer", "vip", "groupid", "albumid", "singerid", "songid", "songIds",
                            "weburl", "url"}) {
        if (const QString p = optionalText(o, key); !p.isEmpty())
            return p;
    }
    return {};
}

inline QString moduleItem(const QJsonObject& o) {
    return all({optionalText(o, "photos"), optionalText(o, "text"), optionalText(o, "msg"),
                jump(o.value(QStringLiteral("data")))});
}

// type only has to be present, with any JSON type; more is checked as a jump only when it is an
// object, so a more given as text passes untouched.
inline QString homeModule(const QJsonObject& o) {
    const QJsonValue type = o.value(QStringLiteral("type"));
    if (type.isUndefined() || type.isNull())
        return QStringLiteral("type is missing");
    const QJsonValue more = o.value(QStringLiteral("more"));
    return all({listOf(o, "content", moduleItem), optionalText(o, "title"),
                more.isObject() ? jump(more) : QString()});
}

inline QString meAlbum(const QJsonObject& o) {
    return all({listOf(o, "list", album), requiredText(o, "text"), optionalInteger(o, "type")});
}

inline QString version(const QJsonObject& o) {
    return all({requiredInteger(o, "type"), optionalText(o, "web"), optionalText(o, "text")});
}

inline QString vipRecord(const QJsonObject& o) {
    return all({requiredText(o, "id"), requiredText(o, "name"), requiredInteger(o, "now")});
}

// The envelope: success is the text "0", nothing else.
inline QString success(const QJsonObject& o) {
    const QJsonValue code = o.value(QStringLiteral("errorCode"));
    // QJsonValue equality compares type as well as value, so a numeric 0 fails like any other
    // code; when errorCode is missing, the message shows an empty code.
    if (code != QJsonValue(QStringLiteral("0")))
        return QStringLiteral("errorCode is %1, msg %2")
            .arg(code.toVariant().toString(), o.value(QStringLiteral("msg")).toString());
    return optionalText(o, "msg");
}

} // namespace formcheck
