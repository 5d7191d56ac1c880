#include "HttpConnection.h"

#include "ByteRange.h"
#include "HttpRequestParser.h"
#include "Log.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <atomic>

namespace {
std::atomic<quint64> nextConnectionId{1};
}

HttpConnection::HttpConnection(QSslSocket* socket, Handler handler, UpgradeHandler upgrade, QObject* parent)
    : QObject(parent)
    , _socket(socket)
    , _handler(std::move(handler))
    , _upgrade(std::move(upgrade))
    , _id(nextConnectionId++) {
    _idleTimer.setSingleShot(true);
    _idleTimer.setInterval(idleTimeoutMs);
    _dripTimer.setSingleShot(true);
    connect(&_dripTimer, &QTimer::timeout, this, &HttpConnection::_drip);
    // Idle between requests, or a file answer that the client stopped reading: hang up.
    // A reply held back on purpose (a delay fault) keeps the connection.
    connect(&_idleTimer, &QTimer::timeout, this, [this] {
        if (!_busy || _file || _stream)
            _abort();
        else
            _idleTimer.start();
    });
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::_processInput);
    connect(socket, &QSslSocket::bytesWritten, this, &HttpConnection::_pump);
    connect(socket, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::_pump);
    connect(socket, &QSslSocket::disconnected, this, &HttpConnection::_abort);
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            qCDebug(lcDevServer) << "connection" << _id << "error:" << _socket->errorString();
        _abort();
    });
    // Bounded input: a client that sends faster than it is answered waits on its own socket.
    socket->setReadBufferSize(maxBuffered);
    _idleTimer.start();
    QMetaObject::invokeMethod(this, &HttpConnection::_processInput, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() {
    if (_socket) {
        _socket->disconnect(this);
        _socket->deleteLater();
    }
}

bool HttpConnection::isLoopbackPeer() const {
    return _socket && _socket->peerAddress().isLoopback();
}

void HttpConnection::_processInput() {
    if (!_socket || _busy || _closing)
        return;
    const qint64 available = _socket->bytesAvailable();
    if (available == 0)
        return;
    _idleTimer.start();

    // Peek, do not read: an upgrade request must reach the WebSocket server intact.
    const QByteArray data = _socket->peek(available);
    auto parsed = HttpRequestParser::parse(data);
    if (parsed.status == HttpRequestParser::Status::Incomplete) {
        // Some clients hold a body back until told to send it.
        if (parsed.headSize > 0 && !_continueSent &&
            parsed.request.hasHeaderToken("Expect", "100-continue")) {
            _continueSent = true;
            _socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    }
    _continueSent = false;
    if (parsed.status == HttpRequestParser::Status::Error) {
        _socket->read(available);
        _keepAlive = false;
        _busy = true;
        respond(HttpResponse::text(parsed.errorStatus, parsed.error));
        return;
    }

    const HttpRequest& request = parsed.request;
    if (request.isWebSocketUpgrade() && request.path == QLatin1String(webSocketPath) && _upgrade.take &&
        (!_upgrade.accept || _upgrade.accept(request))) {
        _handOver();
        return;
    }
    _socket->read(parsed.totalSize);
    _busy = true;
    _keepAlive = request.wantsKeepAlive();
    _headOnly = request.method == "HEAD";
    _handler(this, request);
}

void HttpConnection::_handOver() {
    QSslSocket* socket = _socket;
    socket->disconnect(this);
    _socket = nullptr;
    _idleTimer.stop();
    _finished = true;
    _upgrade.take(socket);
    emit finished();
    deleteLater();
}

void HttpConnection::_writeHead(int status, const HttpResponse& response, qint64 contentLength) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpResponse::reasonPhrase(status) + "\r\n";
    head += "Server: tavelo-devserver\r\n";
    head += "Date: " +
            QLocale::c()
                .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                .toLatin1() +
            "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += _keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    _socket->write(head);
}

void HttpConnection::respond(HttpResponse response) {
    if (!_socket || !_busy)
        return;
    if (response.dropConnection) {
        _abort();
        return;
    }

    if (response.stream) {
        // Without a length only the connection's end can end the body.
        if (response.streamLength < 0)
            _keepAlive = false;
        _writeHead(response.status, response, response.streamLength);
        if (_headOnly) {
            _finishResponse();
            return;
        }
        _stream = std::move(response.stream);
        _pump();
        return;
    }

    if (response.filePath.isEmpty()) {
        _writeHead(response.status, response, response.body.size());
        if (!_headOnly && response.trickleBytes > 0 && !response.body.isEmpty()) {
            _dripBody = response.body;
            _dripBytes = response.trickleBytes;
            _dripTimer.setInterval(std::max(1, response.trickleIntervalMs));
            _drip();
            return;
        }
        if (!_headOnly)
            _socket->write(response.body);
        _finishResponse();
        return;
    }

    auto file = std::make_unique<QFile>(response.filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcDevServer) << "cannot open" << response.filePath << file->errorString();
        HttpResponse missing = HttpResponse::text(404, QStringLiteral("not found"));
        _writeHead(missing.status, missing, missing.body.size());
        if (!_headOnly)
            _socket->write(missing.body);
        _finishResponse();
        return;
    }
    const qint64 size = file->size();
    response.setHeader("Accept-Ranges", "bytes");
    const ByteRange range = ByteRange::fromHeader(response.range, size);
    int status = response.status;
    qint64 first = 0;
    _remaining = size;
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        HttpResponse refusal = HttpResponse::text(416, QStringLiteral("range not satisfiable"));
        refusal.setHeader("Accept-Ranges", "bytes");
        refusal.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
        _writeHead(refusal.status, refusal, refusal.body.size());
        if (!_headOnly)
            _socket->write(refusal.body);
        _finishResponse();
        return;
    }
    if (range.kind == ByteRange::Kind::Partial) {
        status = 206;
        first = range.first;
        _remaining = range.length();
        response.setHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                QByteArray::number(range.last) + '/' +
                                                QByteArray::number(size));
    }
    _file = std::move(file);
    _writeHead(status, response, _remaining);
    if (_headOnly || _remaining == 0) {
        _file.reset();
        _remaining = 0;
        _finishResponse();
        return;
    }
    _file->seek(first);
    _pump();
}

void HttpConnection::_pump() {
    if (!_socket)
        return;
    _idleTimer.start();
    if (_stream) {
        while (_socket->bytesToWrite() + _socket->encryptedBytesToWrite() < maxQueued) {
            const QByteArray piece = _stream();
            if (piece.isEmpty()) {
                _stream = nullptr;
                _finishResponse();
                return;
            }
            _socket->write(piece);
        }
        return;
    }
    if (!_file) {
        if (_closing && _socket->bytesToWrite() == 0 && _socket->encryptedBytesToWrite() == 0)
            _socket->disconnectFromHost();
        return;
    }
    while (_remaining > 0 && _socket->bytesToWrite() + _socket->encryptedBytesToWrite() < maxQueued) {
        const QByteArray piece = _file->read(qMin(chunkSize, _remaining));
        if (piece.isEmpty()) {
            qCWarning(lcDevServer) << "short read from" << _file->fileName();
            _abort();
            return;
        }
        _remaining -= piece.size();
        _socket->write(piece);
    }
    if (_remaining == 0) {
        _file.reset();
        _finishResponse();
    }
}

void HttpConnection::_drip() {
    if (!_socket)
        return;
    _idleTimer.start();
    _socket->write(_dripBody.left(_dripBytes));
    _dripBody.remove(0, _dripBytes);
    if (!_dripBody.isEmpty()) {
        _dripTimer.start();
        return;
    }
    _dripTimer.stop();
    _finishResponse();
}

void HttpConnection::_finishResponse() {
    _busy = false;
    _headOnly = false;
    if (!_keepAlive) {
        _closeAfterWrite();
        return;
    }
    _idleTimer.start();
    QMetaObject::invokeMethod(this, &HttpConnection::_processInput, Qt::QueuedConnection);
}

void HttpConnection::_closeAfterWrite() {
    _closing = true;
    if (_socket)
        _socket->disconnectFromHost();
}

void HttpConnection::_abort() {
    if (_finished)
        return;
    _finished = true;
    _file.reset();
    _stream = nullptr;
    _remaining = 0;
    _idleTimer.stop();
    _dripTimer.stop();
    if (_socket) {
        QSslSocket* socket = _socket;
        socket->disconnect(this);
        _socket = nullptr;
        socket->abort();
        socket->deleteLater();
    }
    _busy = false;
    emit finished();
    deleteLater();
}
