#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// What a handler answers: an in-memory body, a file that the connection streams from disk
// (with the byte range the client asked for), or a body made piece by piece as the client
// reads it.
struct HttpResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString filePath; // when set, the body comes from this file
    QByteArray contentType = "application/octet-stream";
    QByteArray range; // the request's Range header, honoured for files

    // Answer by closing the connection without a word: a peer that vanishes mid-request.
    bool dropConnection = false;
    // An in-memory body sent `trickleBytes` at a time with `trickleIntervalMs` between pieces
    // (0: all at once): a peer on a connection that barely moves.
    int trickleBytes = 0;
    int trickleIntervalMs = 0;
    // A body made as the client reads it: each call gives the next piece, an empty one at its
    // end (which may never come). `streamLength` goes out as Content-Length; without one (-1)
    // the end of the connection ends the body.
    std::function<QByteArray()> stream;
    qint64 streamLength = -1;

    void setHeader(const QByteArray& name, const QByteArray& value);

    static HttpResponse json(const QJsonDocument& document, int status = 200);
    static HttpResponse jsonText(const QByteArray& text, int status = 200);
    static HttpResponse text(int status, const QString& message);
    static HttpResponse html(const QByteArray& page);
    static HttpResponse file(const QString& path, const QByteArray& contentType);
    static HttpResponse dropped();

    static QByteArray reasonPhrase(int status);
};
