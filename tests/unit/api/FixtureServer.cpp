#include "FixtureServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

QByteArray FixtureServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FixtureServer::FixtureServer(QObject* parent)
    : QObject(parent) {
    connect(&_server, &QTcpServer::newConnection, this, &FixtureServer::_onConnection);
}

bool FixtureServer::listen() {
    return _server.listen(QHostAddress::LocalHost, 0);
}

QString FixtureServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString FixtureServer::base() const {
    return QStringLiteral("http://") + hostPort();
}

void FixtureServer::answerAlways(const QByteArray& body, int status, const QByteArray& reason) {
    handler = [body, status, reason](const Request&) { return Answer{status, reason, body, Mode::answer}; };
}

void FixtureServer::_onConnection() {
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FixtureServer::_onReadable(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({key, value});
            if (key.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            break;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        requests.append(request);

        const Answer answer = handler ? handler(request) : Answer{};
        if (answer.delayMs > 0 && answer.mode != Mode::trickle) {
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(answer.delayMs, this, [guarded, request, answer] {
                if (guarded)
                    _answer(guarded, request, answer);
            });
        } else {
            _answer(socket, request, answer);
        }
        emit requestReceived();
    }
    socket->setProperty("buffer", buffer);
}

void FixtureServer::_answer(QTcpSocket* socket, const Request& request, const Answer& answer) {
    switch (answer.mode) {
    case Mode::silent:
        break;
    case Mode::headersThenStall:
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"err");
        break;
    case Mode::trickle: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        drip->start(std::max(1, answer.delayMs));
        break;
    }
    case Mode::redirectToSelf:
        socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + request.path +
                      "\r\nContent-Length: 0\r\n\r\n");
        break;
    case Mode::answer:
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
        break;
    }
}
