#pragma once

#include <QByteArray>
#include <QPointer>

#include <memory>

class QNetworkReply;

// A reply's body, collected as the reply hands it out and never more than a limit: a body that
// goes past it aborts the reply and is dropped. What counts is what the reply hands out, so a
// body the network stack inflates (gzip, deflate) counts at its inflated size. Attached before
// the reply has delivered anything; the reply stays the caller's.
class ReplyBody {
public:
    ReplyBody(QNetworkReply* reply, qint64 limit);
    ~ReplyBody();
    ReplyBody(const ReplyBody&) = delete;
    ReplyBody& operator=(const ReplyBody&) = delete;

    // Whether the body went past the limit (and the reply was aborted for it).
    bool tooLarge() const;
    qint64 limit() const;
    // The body, with what the reply still holds; empty once it was too large.
    QByteArray take();

private:
    struct State;
    // Shared with the reply's handler, which may run on after the reply was aborted.
    std::shared_ptr<State> _state;
    QPointer<QNetworkReply> _reply;
};
