#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// What came back from one POST, before any reading of the body.
struct HttpOutcome {
    // The HTTP status; -1 when no HTTP answer arrived.
    int status = -1;
    QString reasonPhrase;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // What went wrong on the way (a time-out is named as one, not as a cancellation).
    QString errorText;
    bool timedOut = false;
};

// The HTTP side of the service clients: JSON POSTs to https://<API host><path>, TLS verified
// against the system's authorities plus TAVELO_CA_FILE, at most 5 redirects, and 5 seconds for
// each phase: connecting (TLS included), from sending to the response headers, and between
// pieces of the body. Besides, the whole exchange from sending the request to the last byte of
// the answer has its own limit, so a body that arrives a few bytes at a time still ends. A body
// larger than any answer of the service (counted as it is inflated) ends the request as a
// failed one.
class ApiHttpClient {
public:
    static constexpr std::chrono::milliseconds phaseTimeout{5000};
    static constexpr std::chrono::milliseconds deadline{30000};
    static constexpr int maxRedirects = 5;
    // The largest answers (a home page of many modules, a long list) are a few hundred kilobytes.
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;

    // `host` is host[:port]; empty takes the configured API host.
    explicit ApiHttpClient(const QString& host = QString());
    // A client for another base address with its own scheme ("http://127.0.0.1:PORT"): tests
    // and tools that speak to a local fixture without TLS.
    struct BaseAddress {
        QString value;
    };
    explicit ApiHttpClient(BaseAddress base);
    ~ApiHttpClient();

    const QString& baseAddress() const { return _base; }

    // Never throws; whatever happens ends in the outcome. The caller keeps the client alive
    // until the task completes.
    QCoro::Task<HttpOutcome> post(QString path, QByteArray body);

    // Tests shorten the phase limit.
    void setPhaseTimeout(std::chrono::milliseconds timeout) { _phaseTimeout = timeout; }
    // Tests shorten the limit on the whole exchange.
    void setDeadline(std::chrono::milliseconds timeout) { _deadline = timeout; }

private:
    std::unique_ptr<QNetworkAccessManager> _network;
    // What the client trusts is decided when it is made (the authority file named then); the
    // configuration itself is made with the first request, so that loading the TLS back-end is
    // left to the first connection, not to the services made before the window is first drawn.
    QString _caFile;
    std::optional<QSslConfiguration> _tls;
    QString _base;
    std::chrono::milliseconds _phaseTimeout = phaseTimeout;
    std::chrono::milliseconds _deadline = deadline;
};
