#include "api/ReplyBody.h"

#include <QNetworkReply>

#include <algorithm>
#include <utility>

namespace {

// What the network stack holds for the reply before it waits for the reader: it stops reading
// from the connection meanwhile, so a server that sends faster than the reader reads does not
// fill memory either.
constexpr qint64 bufferedBytes = 1024 * 1024;

} // namespace

struct ReplyBody::State {
    qint64 limit = 0;
    QByteArray body;
    bool tooLarge = false;

    void drain(QNetworkReply* reply) {
        while (!tooLarge && reply->isOpen() && reply->bytesAvailable() > 0) {
            // One byte more than the room left tells an answer of exactly the limit from a larger one.
            const qint64 room = limit - body.size() + 1;
            const QByteArray piece = reply->read(std::min(reply->bytesAvailable(), room));
            if (piece.isEmpty())
                return;
            body += piece;
            if (body.size() > limit) {
                tooLarge = true;
                body = QByteArray();
                reply->abort();
            }
        }
    }
};

ReplyBody::ReplyBody(QNetworkReply* reply, qint64 limit)
    : _state(std::make_shared<State>())
    , _reply(reply) {
    _state->limit = limit;
    reply->setReadBufferSize(std::min(limit + 1, bufferedBytes));
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, state = _state] { state->drain(reply); });
}

ReplyBody::~ReplyBody() = default;

bool ReplyBody::tooLarge() const {
    return _state->tooLarge;
}

qint64 ReplyBody::limit() const {
    return _state->limit;
}

QByteArray ReplyBody::take() {
    if (_reply)
        _state->drain(_reply);
    return std::exchange(_state->body, QByteArray());
}
