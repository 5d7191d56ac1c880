#pragma once

// Helpers shared by the stand-in service's own tests: an in-process server on a free port
// with a throw-away state folder, a raw HTTPS connection for byte-level checks, and a
// client call the way the application sends it.

#include "DevServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace devtest {

inline QSslConfiguration trusting(const QString& caPath) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(caPath);
    return config;
}

struct Harness {
    QTemporaryDir state;
    std::unique_ptr<DevServer> server;

    bool start(DevServerOptions options = {}, const QString& folder = {}) {
        options.stateFolder = folder.isEmpty() ? state.path() : folder;
        options.quickTunes = true;
        server = std::make_unique<DevServer>(options);
        QString error;
        if (!server->start(&error)) {
            qWarning() << "devserver did not start:" << error;
            return false;
        }
        return true;
    }
    QString base() const { return QStringLiteral("https://") + server->hostPort(); }
};

struct RawResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(QByteArrayView name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// One TLS connection that sends bytes as given and reads answers byte-exactly.
class RawClient {
public:
    RawClient(quint16 port, const QString& caPath, const QString& host = QStringLiteral("127.0.0.1")) {
        socket.setSslConfiguration(trusting(caPath));
        socket.connectToHostEncrypted(host, port);
    }

    // The server runs in this thread: every wait spins the event loop instead of blocking.
    bool waitEncrypted() {
        return QTest::qWaitFor([this] { return socket.isEncrypted(); }, 5000);
    }

    void send(const QByteArray& raw) {
        socket.write(raw);
        socket.flush();
    }

    static QByteArray get(const QByteArray& path, const QByteArray& extraHeaders = {},
                          const QByteArray& method = "GET") {
        return method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
    }

    // Reads one answer; a HEAD answer has no body whatever its Content-Length says.
    std::optional<RawResponse> read(bool headOnly = false, int timeoutMs = 10'000) {
        const bool headIn = QTest::qWaitFor(
            [this] {
                buffer += socket.readAll();
                return buffer.contains("\r\n\r\n");
            },
            timeoutMs);
        if (!headIn)
            return std::nullopt;
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RawResponse response;
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        response.status = statusLine.value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            response.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        buffer.remove(0, headEnd + 4);
        const qsizetype length = headOnly ? 0 : response.header("Content-Length").toLongLong();
        const bool bodyIn = QTest::qWaitFor(
            [this, length] {
                buffer += socket.readAll();
                return buffer.size() >= length;
            },
            timeoutMs);
        if (!bodyIn)
            return std::nullopt;
        response.body = buffer.left(length);
        buffer.remove(0, length);
        return response;
    }

    // True when the server closed the connection within the time.
    bool waitClosed(int timeoutMs = 5000) {
        return QTest::qWaitFor(
            [this] {
                buffer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
    }

    QSslSocket socket;
    QByteArray buffer;
};

struct CallResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// An operation as the client sends it: POST, JSON body, the operation's members first and
// the common members after them.
inline CallResult call(QNetworkAccessManager& network, const QString& base, const QString& caPath,
                       const QString& path, const QJsonObject& members = {}, const QString& token = {},
                       const QString& userId = {}) {
    QJsonObject body = members;
    body.insert(QStringLiteral("deviceid"), QStringLiteral("test-device"));
    body.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    body.insert(QStringLiteral("appversion"), QStringLiteral("1.0.11"));
    if (!token.isEmpty())
        body.insert(QStringLiteral("token"), token);
    if (!userId.isEmpty())
        body.insert(QStringLiteral("userid"), userId);
    QNetworkRequest request(QUrl(base + path));
    request.setSslConfiguration(trusting(caPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15'000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    CallResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

// A plain GET through the network stack, as the client fetches pictures and pages.
inline CallResult fetch(QNetworkAccessManager& network, const QString& url, const QString& caPath) {
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(trusting(caPath));
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15'000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    CallResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

} // namespace devtest
