#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// The common part of every reply that arrived with a success status: the body parsed as one
// JSON object, its "errorCode" and "msg", and the service's "logout_mute" instruction.
struct ReplyEnvelope {
    // The whole reply; the operation's decoder reads its own members from it.
    QJsonObject object;
    // The service tells the client to forget its sign-in (only ever on a success).
    bool logoutMute = false;

    using Translate = std::function<QString(const QString& key)>;

    // Throws Http200Error (empty body: -2; an "errorCode" other than the text "0": that code,
    // with "msg" or the translation of "unknownError") or JsonDecodeError (not a JSON object,
    // an "errorCode" that is not a decimal text, a "msg" that is not a text).
    static ReplyEnvelope read(const QByteArray& body, const Translate& translate);
};
