/*
 * Records each request as an Entry with a rising sequence number and keeps only the newest 5000 in
 * _entries. append returns the number it assigned, and toJson returns every kept entry numbered
 * after `since`. A test can read lastSeq, act, then ask for only the requests its action caused.
 */
#include "RequestLog.h"

#include "JsonMemberOrder.h"

#include <QJsonObject>

qint64 RequestLog::append(const QString& method, const QString& path, const QString& target,
                          const QByteArray& body, quint64 connection, const QByteArray& range) {
    Entry entry;
    entry.seq = _nextSeq++;
    entry.timeMs = QDateTime::currentMSecsSinceEpoch();
    entry.method = method;
    entry.path = path;
    entry.target = target;
    // Keys are read from the whole body before it is cut to 64 KiB, so they stay complete even
    // when truncated is set.
    entry.keys = JsonMemberOrder::topLevelKeys(body);
    entry.truncated = body.size() > maxBodyKept;
    entry.body = entry.truncated ? body.left(maxBodyKept) : body;
    entry.connection = connection;
    entry.range = range;
    _entries.append(entry);
    if (_entries.size() > capacity)
        _entries.removeFirst();
    return entry.seq;
}

void RequestLog::clear() {
    _entries.clear();
}

QJsonArray RequestLog::toJson(qint64 since) const {
    QJsonArray list;
    for (const Entry& entry : _entries) {
        if (entry.seq <= since)
            continue;
        // connection is cast to qint64 because a JSON value has no unsigned 64-bit form.
        list.append(QJsonObject{
            {QStringLiteral("seq"), entry.seq},
            {QStringLiteral("time"), entry.timeMs},
            {QStringLiteral("method"), entry.method},
            {QStringLiteral("path"), entry.path},
            {QStringLiteral("target"), entry.target},
            {QStringLiteral("body"), QString::fromUtf8(entry.body)},
            {QStringLiteral("keys"), QJsonArray::fromStringList(entry.keys)},
            {QStringLiteral("connection"), qint64(entry.connection)},
            {QStringLiteral("range"), QString::fromLatin1(entry.range)},
            {QStringLiteral("truncated"), entry.truncated},
        });
    }
    return list;
}
