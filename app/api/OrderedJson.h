#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// A JSON object that keeps its members in the order they were put in. The service reads some
// request bodies by position ("songid" before "albumid", the common members last), and
// QJsonObject sorts its keys, so request bodies and the encoded song and user objects are
// built and written with this instead.
class OrderedJson {
public:
    using Member = std::pair<QString, QJsonValue>;

    OrderedJson() = default;
    OrderedJson(std::initializer_list<Member> members);

    // Puts a member: a new key goes last, a known key keeps its place and takes the new value.
    void insert(const QString& key, const QJsonValue& value);
    bool contains(const QString& key) const { return _indexOf(key) >= 0; }
    // The member's value; undefined when there is no such member.
    QJsonValue value(const QString& key) const;
    QStringList keys() const;
    qsizetype size() const { return _members.size(); }
    bool isEmpty() const { return _members.isEmpty(); }
    const QList<Member>& members() const { return _members; }

    // The same members in a QJsonObject (whose own order is by key).
    QJsonObject toObject() const;
    // Compact UTF-8 JSON with the members in their order. Members that are objects are
    // written with their keys sorted, arrays in their order.
    QByteArray toJson() const;

    bool operator==(const OrderedJson& other) const { return _members == other._members; }

    static void writeValue(QByteArray& out, const QJsonValue& value);
    static void writeString(QByteArray& out, const QString& text);

private:
    qsizetype _indexOf(const QString& key) const;

    QList<Member> _members;
};
