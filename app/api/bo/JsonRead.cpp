/*
 * Implements the shared member readers. Each one looks the key up once, checks the value's JSON
 * type and either returns it or calls fail(), which throws a JsonDecodeError whose message names
 * the key, the type that was expected and the type that was found. The integer readers go through
 * truncated(), which refuses any value that falls outside qint64.
 */
#include "api/bo/JsonRead.h"

#include <QJsonDocument>

#include <cmath>

namespace JsonRead {

QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    // An absent member reads as Undefined and is reported as "nothing".
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

void fail(QLatin1String key, const char* expected, const QJsonValue& found) {
    // For example, {"id": 5} read as text gives: member "id": expected a text, found a number.
    throw JsonDecodeError(QStringLiteral("member \"") + key + QStringLiteral("\": expected ") +
                          QLatin1String(expected) + QStringLiteral(", found ") + typeName(found));
}

QString requiredText(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    // Null fails here too: {"id": null} reports "found null".
    if (!value.isString())
        fail(key, "a text", value);
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    // Reached for a number, boolean, array or object; fail() does not return, so the function
    // needs no return value here.
    fail(key, "a text or nothing", value);
}

namespace {

// Truncation towards zero, refused where the result would not fit.
std::optional<qint64> truncated(const QJsonValue& value) {
    const QVariant number = value.toVariant();
    // An integral value comes back as LongLong and is returned exactly, with no trip through
    // double.
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double real = value.toDouble();
    // 2^63 is exactly representable; everything below it in magnitude truncates into range.
    constexpr double limit = 9223372036854775808.0;
    // For example, 3.9 gives 3 and -3.9 gives -3; 1e19, NaN and infinity give nothing, while -2^63
    // itself still fits.
    if (!std::isfinite(real) || real >= limit || real < -limit)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(real));
}

} // namespace

std::optional<qint64> optionalInt(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isDouble()) {
        // A number out of range fails with "an integer in range" rather than being clamped.
        if (const std::optional<qint64> number = truncated(value))
            return number;
        fail(key, "an integer in range", value);
    }
    // A text such as "5" is refused: numbers are never parsed out of strings.
    fail(key, "a number or nothing", value);
}

qint64 requiredInt(const QJsonObject& json, QLatin1String key) {
    const std::optional<qint64> number = optionalInt(json, key);
    // Absent or null ends up here; an out-of-range number has already failed inside optionalInt.
    if (!number)
        fail(key, "a number", json.value(key));
    return *number;
}

QJsonValue any(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    // Turned into null so that callers only have to handle null, never Undefined.
    if (value.isUndefined())
        return QJsonValue(QJsonValue::Null);
    // A text taken straight from a reply keeps the reply's storage alive for as long as the
    // object lives; a copy of its own lets the reply go.
    if (value.isString())
        return QJsonValue(value.toString());
    return value;
}

QJsonObject requiredObject(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        fail(key, "an object", value);
    return value.toObject();
}

QJsonArray requiredArray(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        fail(key, "an array", value);
    return value.toArray();
}

std::optional<bool> int2Bool(const QJsonValue& value) {
    // Both true and false pass through; a text such as "1" gives nothing.
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        // Qt keeps integral numbers (1 and 1.0 alike) as integers; a fraction is not an integer.
        const QVariant number = value.toVariant();
        // 0 gives false, 7 gives true, and 1.5 gives nothing.
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong() != 0;
    }
    return std::nullopt;
}

QString anyText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        // 12 gives "12" with no ".0", while 1.5 gives "1.5" through the shortest form that reads
        // back to the same double.
        if (number.typeId() == QMetaType::LongLong)
            return QString::number(number.toLongLong());
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        // Compact JSON: [1,"a"] gives the text [1,"a"], with no whitespace.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null and absent both give the empty text.
    return QString();
}

} // namespace JsonRead
