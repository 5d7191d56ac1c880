#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>

// What a handler answers: either an in-memory body or a file that the connection streams
// from disk (with the byte range the client asked for).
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

    void setHeader(const QByteArray& name, const QByteArray& value);

    static HttpResponse json(const QJsonDocument& document, int status = 200);
    static HttpResponse jsonText(const QByteArray& text, int status = 200);
    static HttpResponse text(int status, const QString& message);
    static HttpResponse html(const QByteArray& page);
    static HttpResponse file(const QString& path, const QByteArray& contentType);
    static HttpResponse dropped();

    static QByteArray reasonPhrase(int status);
};
