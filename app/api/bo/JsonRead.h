#pragma once

#include "api/ApiErrors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The decoding rules shared by every business object. Each reader takes the member's name as
// a Latin-1 literal and throws JsonDecodeError when the member breaks its rule, so that no
// object is ever half-built.
namespace JsonRead {

// Present and a JSON string.
QString requiredText(const QJsonObject& json, QLatin1String key);
// Absent or null gives nothing; any other non-string fails.
std::optional<QString> optionalText(const QJsonObject& json, QLatin1String key);
// Absent or null gives nothing; a number loses its fraction; anything else fails. A number
// beyond the 64-bit range fails too: there is no integer to give.
std::optional<qint64> optionalInt(const QJsonObject& json, QLatin1String key);
qint64 requiredInt(const QJsonObject& json, QLatin1String key);
// The member's value as it stands; an absent member reads as null.
QJsonValue any(const QJsonObject& json, QLatin1String key);
// A JSON object, else the decoding fails.
QJsonObject requiredObject(const QJsonObject& json, QLatin1String key);
// A JSON array, else the decoding fails.
QJsonArray requiredArray(const QJsonObject& json, QLatin1String key);

// A boolean as it stands; an integral number: true unless 0; anything else: nothing.
std::optional<bool> int2Bool(const QJsonValue& value);

// The text form of an "any" value: a text as it stands, an integral number in decimal,
// another number in its shortest round-trip form, true/false, null (or absent) as the empty
// text, an array or object as compact JSON.
QString anyText(const QJsonValue& value);

// The name of a JSON value's type, for messages.
QString typeName(const QJsonValue& value);

[[noreturn]] void fail(QLatin1String key, const char* expected, const QJsonValue& found);

// The array member `key`, each element an object decoded in order with `decode`.
template <class T, class Decoder>
QList<T> list(const QJsonObject& json, QLatin1String key, Decoder&& decode) {
    const QJsonArray array = requiredArray(json, key);
    QList<T> items;
    items.reserve(array.size());
    // The element's place is only spelled out when it is needed for a message: lists run to
    // thousands of elements.
    const auto where = [key](qsizetype i) {
        return QString(key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    };
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            throw JsonDecodeError(where(i) + QStringLiteral(": expected an object, found ") +
                                  typeName(element));
        try {
            items.append(decode(element.toObject()));
        } catch (const JsonDecodeError& error) {
            throw error.within(where(i));
        }
    }
    return items;
}

// The object member `key` decoded with `decode`.
template <class Decoder> auto object(const QJsonObject& json, QLatin1String key, Decoder&& decode) {
    const QJsonObject member = requiredObject(json, key);
    try {
        return decode(member);
    } catch (const JsonDecodeError& error) {
        throw error.within(QString(key));
    }
}

} // namespace JsonRead
