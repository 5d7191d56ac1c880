#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QObject>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <functional>
#include <memory>

class QFile;

// One kept-alive HTTP/1.1 connection. Requests are answered one at a time in arrival order;
// a handler may answer later (a delayed reply), and the connection may vanish meanwhile, so
// handlers hold it through QPointer. Files and made bodies are streamed in bounded pieces
// driven by the socket's progress, so a client that stops reading or goes away costs nothing.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(HttpConnection*, const HttpRequest&)>;
    // A WebSocket upgrade at webSocketPath: `accept` may refuse it (the request is then
    // answered like any other), `take` receives the socket once this connection let go of it.
    struct UpgradeHandler {
        std::function<bool(const HttpRequest&)> accept;
        std::function<void(QSslSocket*)> take;
    };

    HttpConnection(QSslSocket* socket, Handler handler, UpgradeHandler upgrade, QObject* parent = nullptr);
    ~HttpConnection() override;

    void respond(HttpResponse response);
    QSslSocket* socket() const { return _socket; }
    bool isLoopbackPeer() const;
    quint64 id() const { return _id; }

    static constexpr qint64 chunkSize = 64 * 1024;
    static constexpr qint64 maxQueued = 256 * 1024;
    static constexpr qint64 maxBuffered = 2 * 1024 * 1024; // more than the largest request accepted
    static constexpr int idleTimeoutMs = 30'000;
    static constexpr const char* webSocketPath = "/wss";

signals:
    void finished();

private:
    void _processInput();
    void _pump();
    void _drip();
    void _finishResponse();
    void _closeAfterWrite();
    void _abort();
    void _handOver();
    void _writeHead(int status, const HttpResponse& response, qint64 contentLength);

    QPointer<QSslSocket> _socket;
    Handler _handler;
    UpgradeHandler _upgrade;
    QTimer _idleTimer;
    bool _busy = false;
    bool _keepAlive = true;
    bool _headOnly = false;
    bool _closing = false;
    bool _finished = false;
    bool _continueSent = false;
    std::unique_ptr<QFile> _file;
    std::function<QByteArray()> _stream;
    QByteArray _dripBody;
    int _dripBytes = 0;
    QTimer _dripTimer;
    qint64 _remaining = 0;
    quint64 _id = 0;
};
