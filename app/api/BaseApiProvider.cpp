#include "api/BaseApiProvider.h"

#include "api/ApiErrors.h"
#include "api/ApiLog.h"
#include "api/ReplyEnvelope.h"

#include "HostVersion.h"
#include "account/SharedUtil.h"
#include "base/Strings.h"

QString platform() {
    return QStringLiteral("windows");
}

BaseApiProvider::BaseApiProvider(std::shared_ptr<ApiHttpClient> http, UserUtil& session)
    : _http(std::move(http))
    , _session(session) {
    Q_ASSERT(_http);
}

BaseApiProvider::~BaseApiProvider() = default;

bool BaseApiProvider::needForceLogin(const QString&) const {
    return false;
}

void BaseApiProvider::addCommonMembers(OrderedJson& body, const UserUtil& session) {
    body.insert(QStringLiteral("deviceid"), SharedUtil::getDeviceId());
    body.insert(QStringLiteral("platform"), platform());
    body.insert(QStringLiteral("appversion"), hostVersionBlock().appVersion());
    const std::optional<QString> token = SharedUtil::getStringNullable(SharedKey::token);
    if (token && !token->isEmpty())
        body.insert(QStringLiteral("token"), *token);
    const QString userId = session.userId();
    if (!userId.isEmpty())
        body.insert(QStringLiteral("userid"), userId);
}

QCoro::Task<QJsonObject> BaseApiProvider::send(std::shared_ptr<ApiHttpClient> http, UserUtil& session,
                                               QString path, OrderedJson body) {
    // The stored session's token may still be on its way from the keychain.
    co_await SharedUtil::waitForToken();
    addCommonMembers(body, session);
    const HttpOutcome outcome = co_await http->post(path, body.toJson());
    co_return readReply(outcome, session);
}

QJsonObject BaseApiProvider::readReply(const HttpOutcome& outcome, UserUtil& session) {
    const bool answered = outcome.status >= 0;
    const bool success = outcome.status >= 200 && outcome.status <= 299;
    if (answered && !success) {
        throw HttpNot200Error(outcome.reasonPhrase.isEmpty() ? outcome.errorText : outcome.reasonPhrase,
                              outcome.status);
    }
    // A success status whose body broke off (or timed out) is no answer either.
    if (!answered || outcome.error != QNetworkReply::NoError)
        throw HttpNot200Error(outcome.errorText, HttpNot200Error::noResponse);

    const ReplyEnvelope envelope = ReplyEnvelope::read(outcome.body, &Strings::tr);
    if (envelope.logoutMute) {
        qCInfo(lcApi) << "the service ended the sign-in";
        session.logoutMute();
    }
    return envelope.object;
}

QString BaseApiProvider::_trace(const QString& path) {
    return QStringLiteral("    at BaseApiProvider::postModel(POST ") + path + QLatin1Char(')');
}
