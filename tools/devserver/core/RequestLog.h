#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// Every request the service received (control requests aside), kept as received so that a
// test can check what its client really sent: the body as text, and its members in order.
class RequestLog {
public:
    static constexpr int capacity = 5000;
    static constexpr qsizetype maxBodyKept = 64 * 1024; // client bodies are far smaller

    struct Entry {
        qint64 seq = 0;
        qint64 timeMs = 0;
        QString method;
        QString path;
        QString target;
        QByteArray body;
        QByteArray range; // the Range header, for file requests
        QStringList keys;
        bool truncated = false;
        quint64 connection = 0;
    };

    qint64 append(const QString& method, const QString& path, const QString& target, const QByteArray& body,
                  quint64 connection, const QByteArray& range = {});
    void clear();
    QJsonArray toJson(qint64 since) const;
    qint64 lastSeq() const { return _nextSeq - 1; }

private:
    QList<Entry> _entries;
    qint64 _nextSeq = 1;
};
