#include "api/ReplyBody.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <optional>
#include <utility>

#include <zlib.h>

namespace {

// What the network stack holds for the reply before it waits for the reader: it stops reading
// from the connection meanwhile, so a server that sends faster than the reader reads does not
// fill memory either.
constexpr qint64 bufferedBytes = 64 * 1024;
// What one step of inflating makes at most.
constexpr uInt inflatedPiece = 64 * 1024;

} // namespace

struct ReplyBody::State {
    qint64 limit = 0;
    QByteArray body;
    QString refusal;
    // Decided by the first piece: whether the body comes compressed.
    bool started = false;
    std::optional<z_stream> inflater;
    bool inflated = false; // the compressed stream ended

    ~State() {
        if (inflater)
            inflateEnd(&*inflater);
    }

    void refuse(QNetworkReply* reply, const QString& why) {
        refusal = why;
        body = QByteArray();
        reply->abort();
    }

    // Whether `reply` may go on; sets up inflating for a compressed body.
    bool start(QNetworkReply* reply) {
        started = true;
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding.isEmpty() || encoding == "identity")
            return true;
        int windowBits = 0;
        if (encoding == "gzip" || encoding == "x-gzip")
            windowBits = 15 + 16;
        else if (encoding == "deflate")
            windowBits = 15 + 32; // zlib's wrapper (or gzip's)
        if (windowBits == 0) {
            refuse(reply, QStringLiteral("The reply came in an encoding not asked for (%1)")
                              .arg(QString::fromLatin1(encoding)));
            return false;
        }
        inflater.emplace();
        *inflater = z_stream{};
        if (inflateInit2(&*inflater, windowBits) != Z_OK) {
            inflater.reset();
            refuse(reply, QStringLiteral("The reply's compressed body cannot be read"));
            return false;
        }
        return true;
    }

    void append(QNetworkReply* reply, const char* data, qint64 size) {
        body.append(data, size);
        if (body.size() > limit)
            refuse(reply, QStringLiteral("The reply was larger than %1 bytes").arg(limit));
    }

    void inflate(QNetworkReply* reply, const QByteArray& piece) {
        z_stream& z = *inflater;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        z.avail_in = uInt(piece.size());
        char out[inflatedPiece];
        while (refusal.isEmpty()) {
            if (inflated) {
                if (z.avail_in == 0)
                    return;
                // Another gzip member follows: it counts as well.
                if (inflateReset(&z) != Z_OK)
                    return refuse(reply, QStringLiteral("The reply's compressed body is broken"));
                inflated = false;
            }
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = inflatedPiece;
            const int result = ::inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return refuse(reply, QStringLiteral("The reply's compressed body is broken"));
            const uInt made = inflatedPiece - z.avail_out;
            append(reply, out, made);
            inflated = result == Z_STREAM_END;
            // A full piece may leave more in the inflater's window; otherwise the input is used up.
            if (result == Z_BUF_ERROR || (z.avail_in == 0 && made < inflatedPiece))
                return;
        }
    }

    void drain(QNetworkReply* reply) {
        while (refusal.isEmpty() && reply->isOpen() && reply->bytesAvailable() > 0) {
            if (!started && !start(reply))
                return;
            // One byte more than the room left tells an answer of exactly the limit from a larger one.
            const qint64 room = inflater ? bufferedBytes : limit - body.size() + 1;
            const QByteArray piece = reply->read(std::min(reply->bytesAvailable(), room));
            if (piece.isEmpty())
                return;
            if (inflater)
                inflate(reply, piece);
            else
                append(reply, piece.constData(), piece.size());
        }
    }

    void finish() {
        if (refusal.isEmpty() && inflater && !inflated && !body.isEmpty())
            refusal = QStringLiteral("The reply's compressed body broke off");
        if (!refusal.isEmpty())
            body = QByteArray();
    }
};

void ReplyBody::prepare(QNetworkRequest& request) {
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
}

ReplyBody::ReplyBody(QNetworkReply* reply, qint64 limit)
    : _state(std::make_shared<State>())
    , _reply(reply) {
    _state->limit = limit;
    reply->setReadBufferSize(std::min(limit + 1, bufferedBytes));
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, state = _state] { state->drain(reply); });
}

ReplyBody::~ReplyBody() = default;

QString ReplyBody::refusal() const {
    return _state->refusal;
}

qint64 ReplyBody::limit() const {
    return _state->limit;
}

QByteArray ReplyBody::take() {
    if (_reply) {
        _state->drain(_reply);
        if (_reply->error() == QNetworkReply::NoError)
            _state->finish();
    }
    return std::exchange(_state->body, QByteArray());
}
