#include "HttpServer.h"

#include "Log.h"

#include <QWebSocket>

HttpServer::HttpServer(const QSslConfiguration& tls, HttpConnection::Handler handler, QObject* parent)
    : QObject(parent)
    , _webSockets(QStringLiteral("tavelo-devserver"), QWebSocketServer::NonSecureMode)
    , _handler(std::move(handler)) {
    _server.setSslConfiguration(tls);
    _server.setHandshakeTimeout(10'000);
    connect(&_server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::_accept);
    connect(&_server, &QSslServer::errorOccurred, this, [](QSslSocket* socket, QAbstractSocket::SocketError) {
        qCDebug(lcDevServer) << "TLS handshake failed:" << socket->errorString();
    });
    connect(&_webSockets, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = _webSockets.nextPendingConnection())
            emit webSocketOpened(socket);
    });
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
    return _server.listen(address, port);
}

quint16 HttpServer::port() const {
    return _server.serverPort();
}

QHostAddress HttpServer::address() const {
    return _server.serverAddress();
}

QString HttpServer::errorString() const {
    return _server.errorString();
}

void HttpServer::_accept() {
    while (_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(_server.nextPendingConnection());
        if (!socket)
            continue;
        if (_connections >= maxConnections) {
            qCWarning(lcDevServer) << "too many connections; refusing one";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++_connections;
        HttpConnection::UpgradeHandler upgrade{
            [this](const HttpRequest& request) { return !_upgradeFilter || _upgradeFilter(request); },
            [this](QSslSocket* upgraded) { _webSockets.handleConnection(upgraded); }};
        auto* connection = new HttpConnection(socket, _handler, upgrade, this);
        connect(connection, &HttpConnection::finished, this, [this] { --_connections; });
    }
}
