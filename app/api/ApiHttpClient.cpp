#include "api/ApiHttpClient.h"

#include "api/ApiLog.h"
#include "api/ReplyBody.h"
#include "base/HostConfig.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>

#include <qcoronetworkreply.h>

namespace {

enum class Phase { connecting, waitingForHeaders, receiving };

QString phaseName(Phase phase) {
    switch (phase) {
    case Phase::connecting:
        return QStringLiteral("connecting");
    case Phase::waitingForHeaders:
        return QStringLiteral("waiting for the response");
    case Phase::receiving:
        return QStringLiteral("receiving the response");
    }
    return {};
}

} // namespace

ApiHttpClient::ApiHttpClient(const QString& host)
    : _network(std::make_unique<QNetworkAccessManager>())
    , _caFile(HostConfig::caFile())
    , _base(QStringLiteral("https://") + (host.isEmpty() ? HostConfig::apiHost() : host)) {
    _network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The phases have their own timers; Qt's transfer timeout would report a cancellation.
    _network->setTransferTimeout(0);
}

ApiHttpClient::ApiHttpClient(BaseAddress base)
    : ApiHttpClient(QString()) {
    _base = base.value;
}

ApiHttpClient::~ApiHttpClient() = default;

QCoro::Task<HttpOutcome> ApiHttpClient::post(QString path, QByteArray body) {
    QNetworkRequest request(QUrl(_base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    request.setMaximumRedirectsAllowed(maxRedirects);
    ReplyBody::prepare(request);
    if (!_tls)
        _tls = HostConfig::tlsConfiguration(_caFile);
    request.setSslConfiguration(*_tls);

    QNetworkReply* reply = _network->post(request, body);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    ReplyBody answer(reply, maxReplyBytes);

    // One timer for every phase: each phase that starts re-arms it, so each one gets the full
    // limit and a stalled one ends the request.
    struct Watch {
        Phase phase = Phase::connecting;
        bool fired = false;
        bool deadlinePassed = false;
    };
    auto watch = std::make_shared<Watch>();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(_phaseTimeout);
    const auto enter = [timer, watch](Phase phase) {
        watch->phase = phase;
        timer->start();
    };
    QObject::connect(timer, &QTimer::timeout, reply, [reply, watch] {
        watch->fired = true;
        reply->abort();
    });
    // The whole exchange: a body that trickles in re-arms the phase timer with every piece.
    auto* overall = new QTimer(reply);
    overall->setSingleShot(true);
    overall->setTimerType(Qt::PreciseTimer);
    overall->setInterval(_deadline);
    QObject::connect(overall, &QTimer::timeout, reply, [reply, watch] {
        watch->fired = true;
        watch->deadlinePassed = true;
        reply->abort();
    });
    const auto startDeadline = [overall] {
        if (!overall->isActive())
            overall->start();
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, overall, startDeadline);
    QObject::connect(reply, &QNetworkReply::requestSent, overall, startDeadline);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, overall, startDeadline);
    QObject::connect(reply, &QNetworkReply::finished, overall, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, timer,
                     [enter] { enter(Phase::connecting); });
    QObject::connect(reply, &QNetworkReply::requestSent, timer, [enter] { enter(Phase::waitingForHeaders); });
    QObject::connect(reply, &QNetworkReply::redirected, timer, [enter] { enter(Phase::connecting); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, [enter] { enter(Phase::receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, [enter](qint64 received, qint64) {
        if (received > 0)
            enter(Phase::receiving);
    });
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    enter(Phase::connecting);

    co_await reply;

    HttpOutcome outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        outcome.status = status.toInt();
    outcome.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    outcome.error = reply->error();
    outcome.timedOut = watch->fired;
    outcome.body = answer.take();
    if (!answer.refusal().isEmpty()) {
        outcome.error = QNetworkReply::UnknownContentError;
        outcome.errorText = answer.refusal();
    } else if (watch->deadlinePassed) {
        outcome.errorText = QStringLiteral("Timed out after %1 ms in all while %2")
                                .arg(_deadline.count())
                                .arg(phaseName(watch->phase));
    } else if (watch->fired) {
        outcome.errorText = QStringLiteral("Timed out after %1 ms while %2")
                                .arg(_phaseTimeout.count())
                                .arg(phaseName(watch->phase));
    } else if (outcome.error != QNetworkReply::NoError) {
        outcome.errorText = reply->errorString();
    }
    co_return outcome;
}
