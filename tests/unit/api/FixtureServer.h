#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on loopback for the cases a real service cannot be made to show on
// demand: it records every request (body bytes as received) and answers with what the test's
// handler says, including never answering, stalling after the headers, and redirecting to
// itself forever.
class FixtureServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };
    enum class Mode {
        answer,           // status, reason and body, then keep the connection
        silent,           // read the request and never answer
        headersThenStall, // send the headers (with a length) and no body
        redirectToSelf,   // 307 back to the same path
        trickle,          // the headers, then one byte of the body every delayMs, forever
    };
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        Mode mode = Mode::answer;
        int delayMs = 0; // wait this long before answering (trickle: between bytes)
    };

    explicit FixtureServer(QObject* parent = nullptr);

    // Listens on a free loopback port.
    bool listen();
    quint16 port() const { return _server.serverPort(); }
    // "127.0.0.1:PORT"
    QString hostPort() const;
    // "http://127.0.0.1:PORT"
    QString base() const;

    std::function<Answer(const Request&)> handler;
    // Convenience: answer every request with this body (status 200).
    void answerAlways(const QByteArray& body, int status = 200, const QByteArray& reason = "OK");

    QList<Request> requests;

signals:
    void requestReceived();

private:
    void _onConnection();
    void _onReadable(QTcpSocket* socket);
    static void _answer(QTcpSocket* socket, const Request& request, const Answer& answer);

    QTcpServer _server;
};
