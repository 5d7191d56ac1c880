#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkReply;
class QNetworkRequest;

// A reply's body, collected as it arrives and never more than a limit: a body that goes past it
// aborts the reply and is dropped. The limit counts the body as it is inflated: a compressed
// body is inflated here, a piece at a time, and refused the moment it passes the limit, so
// that neither a gzip reply that inflates a thousandfold nor one that stays under the network
// stack's own bomb ratio (40 to 1) takes more memory than the limit and a piece.
class ReplyBody {
public:
    // Asks for the compressions inflated here (gzip, deflate), so that the network stack hands
    // the body over as it was sent instead of inflating it all at once.
    static void prepare(QNetworkRequest& request);

    // Attached before the reply has delivered anything; the reply stays the caller's.
    ReplyBody(QNetworkReply* reply, qint64 limit);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Why the body was refused (larger than the limit, a compression not asked for, broken
    // compressed data); empty while it is not.
    QString refusal() const;
    qint64 limit() const;
    // The body, with what the reply still holds; empty once it was refused.
    QByteArray take();

private:
    struct State;
    // Shared with the reply's handler, which may run on after the reply was aborted.
    std::shared_ptr<State> _state;
    QPointer<QNetworkReply> _reply;
};
