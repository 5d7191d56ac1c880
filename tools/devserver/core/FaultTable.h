#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Misbehaviour that a test asks for: per path, once or a number of times, the service waits,
// answers with another status, an empty or broken body, wrong member types, an error code,
// "logout_mute", drops the connection, sends the normal answer a few bytes at a time,
// redirects elsewhere, answers with a picture of a given size (small to send, large once
// decoded) or an SVG document, or answers normally with an empty "list". The hostile ones:
// a body without end (or of a given size), the normal answer gzipped and padded to inflate
// far beyond what was sent, a login socket that gets one huge message, and a request that
// is never answered at all (an upgrade included).
struct Fault {
    enum class Kind {
        Delay,
        Status,
        Empty,
        Malformed,
        Mistyped,
        ErrorCode,
        LogoutMute,
        Drop,
        Trickle,
        Redirect,
        Picture,
        EmptyList,
        Endless,
        Gzip,
        BigFrame,
        Silent
    };

    QString path; // exact path, or a prefix ending in "*"
    Kind kind = Kind::Delay;
    int remaining = 1; // 0 or less: until cleared
    int delayMs = 0;
    int status = 500;
    QJsonValue errorCode; // sent as given: a text, or a number to test the client's strictness
    std::optional<QString> msg;
    QStringList members;   // for Mistyped: the members to spoil; empty means all but the envelope
    int chunkBytes = 100;  // for Trickle: bytes per piece
    int intervalMs = 1000; // for Trickle: pause between pieces
    QString location;      // for Redirect: the Location header
    int width = 5600;      // for Picture: its size in pixels
    int height = 5600;
    QString format = QStringLiteral("jpeg"); // for Picture: "jpeg", "png" or "svg"
    QString svg;                             // for Picture in "svg": the document (a plain one if empty)
    // For Endless: how many bytes in all (0: without end); for Gzip: how many bytes the body
    // inflates to (0: the answer as it is); for BigFrame: the size of the one message.
    qint64 bytes = 0;
    bool announce = true;  // for Endless of a given size: whether Content-Length says it
    int ratio = 0;         // for Gzip: inflated bytes per byte sent (0: as high as it goes)
    qint64 frameBytes = 0; // for BigFrame: the frames it is cut into (0: one frame)

    static bool fromJson(const QJsonObject& object, Fault* fault, QString* error);
    QJsonObject toJson() const;
    bool matches(const QString& requestPath) const;

    // The reply members with wrong JSON types: texts become numbers, numbers texts, objects
    // and lists plain texts.
    QJsonObject spoil(const QJsonObject& reply) const;
};

class FaultTable {
public:
    void add(const Fault& fault) { _faults.append(fault); }
    void clear() { _faults.clear(); }
    // The first fault for `path`, counted as used.
    std::optional<Fault> take(const QString& path);
    // The first fault for `path`, not counted as used.
    const Fault* peek(const QString& path) const;
    bool has(const QString& path) const;
    QJsonArray toJson() const;

private:
    QList<Fault> _faults;
};
