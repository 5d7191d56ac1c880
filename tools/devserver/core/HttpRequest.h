#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One HTTP/1.x request as it came off the wire. Header names are kept as sent; lookups
// ignore case, as HTTP says they must.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query exactly as sent
    QString path;      // percent-decoded path, without the query
    QUrlQuery query;
    int versionMinor = 1;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(QByteArrayView name) const;
    bool hasHeaderToken(QByteArrayView name, QByteArrayView token) const;
    bool wantsKeepAlive() const;
    bool isWebSocketUpgrade() const;
};
