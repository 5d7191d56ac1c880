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
// decoded), or answers normally with an empty "list".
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
        EmptyList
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
    QString format = QStringLiteral("jpeg"); // for Picture: "jpeg" or "png"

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
    bool has(const QString& path) const;
    QJsonArray toJson() const;

private:
    QList<Fault> _faults;
};
