#include "api/OrderedJson.h"

#include <QJsonArray>
#include <QLocale>
#include <QVariant>

#include <cmath>

OrderedJson::OrderedJson(std::initializer_list<Member> members) {
    for (const Member& member : members)
        insert(member.first, member.second);
}

qsizetype OrderedJson::_indexOf(const QString& key) const {
    for (qsizetype i = 0; i < _members.size(); ++i) {
        if (_members.at(i).first == key)
            return i;
    }
    return -1;
}

void OrderedJson::insert(const QString& key, const QJsonValue& value) {
    const qsizetype index = _indexOf(key);
    if (index >= 0)
        _members[index].second = value;
    else
        _members.append({key, value});
}

QJsonValue OrderedJson::value(const QString& key) const {
    const qsizetype index = _indexOf(key);
    return index >= 0 ? _members.at(index).second : QJsonValue(QJsonValue::Undefined);
}

QStringList OrderedJson::keys() const {
    QStringList names;
    names.reserve(_members.size());
    for (const Member& member : _members)
        names.append(member.first);
    return names;
}

QJsonObject OrderedJson::toObject() const {
    QJsonObject object;
    for (const Member& member : _members)
        object.insert(member.first, member.second);
    return object;
}

QByteArray OrderedJson::toJson() const {
    QByteArray out;
    out.reserve(64 + 32 * _members.size());
    out.append('{');
    bool first = true;
    for (const Member& member : _members) {
        if (!first)
            out.append(',');
        first = false;
        writeString(out, member.first);
        out.append(':');
        writeValue(out, member.second);
    }
    out.append('}');
    return out;
}

void OrderedJson::writeString(QByteArray& out, const QString& text) {
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    // Escapes what JSON requires (quote, backslash, control characters) and nothing else;
    // everything else is written as UTF-8.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void OrderedJson::writeValue(QByteArray& out, const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        return;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong) {
            out.append(QByteArray::number(number.toLongLong()));
            return;
        }
        const double real = value.toDouble();
        // JSON has no spelling for infinities or NaN.
        if (!std::isfinite(real))
            out.append("null");
        else
            out.append(QByteArray::number(real, 'g', QLocale::FloatingPointShortest));
        return;
    }
    case QJsonValue::String:
        writeString(out, value.toString());
        return;
    case QJsonValue::Array: {
        out.append('[');
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out.append(',');
            writeValue(out, array.at(i));
        }
        out.append(']');
        return;
    }
    case QJsonValue::Object: {
        out.append('{');
        const QJsonObject object = value.toObject();
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            writeString(out, it.key());
            out.append(':');
            writeValue(out, it.value());
        }
        out.append('}');
        return;
    }
    }
}
