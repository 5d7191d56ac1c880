#pragma once

#include "HttpConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QWebSocketServer>

#include <QWebSocket>

// TLS listener: every accepted connection speaks HTTP/1.1, and an upgrade to a WebSocket is
// handed to the WebSocket server on the same port (the TLS is already done by then).
class HttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr int maxConnections = 512;

    HttpServer(const QSslConfiguration& tls, HttpConnection::Handler handler, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    // Asked before each WebSocket upgrade; a refused upgrade is answered as a plain request.
    void setUpgradeFilter(std::function<bool(const HttpRequest&)> filter) {
        _upgradeFilter = std::move(filter);
    }
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const;
    int connectionCount() const { return _connections; }

signals:
    void webSocketOpened(QWebSocket* socket);

private:
    void _accept();

    QSslServer _server;
    QWebSocketServer _webSockets;
    HttpConnection::Handler _handler;
    std::function<bool(const HttpRequest&)> _upgradeFilter;
    int _connections = 0;
};
