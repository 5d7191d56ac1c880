#pragma once

#include "api/ApiHttpClient.h"
#include "api/HandleError.h"
#include "api/OrderedJson.h"
#include "api/bo/JsonRead.h"

#include "account/UserUtil.h"
#include "base/UiDoors.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The text that requests carry as "platform".
QString platform();

// Base of the service clients. Every operation is one JSON POST through postModel(), which
// adds the common members, asks for a sign-in first where the operation needs one, and turns
// the reply into the operation's result or into a failure that handleError() shows.
//
// Every provider speaks through the one HTTP client the root made (one connection pool, one TLS
// set-up for the host) and reads the signed-in user from the session it was handed.
//
// A call may outlive the provider that started it (a test drops it, the run closes it). So a
// call copies what it needs from the provider (the HTTP client, the session, the sign-in rule)
// before its first wait, and never touches the provider afterwards.
// What one operation sends besides the common members, and who sees its failure. It stands
// outside the provider class: clang rejects a nested struct with member initialisers as the
// default argument of a member of the class that encloses it (that class is not complete yet).
struct ApiPostOptions {
    // The operation's own members, in the order the service expects them.
    std::optional<OrderedJson> body;
    // Hand the failure to the caller instead of showing it.
    bool throwError = false;
};

class BaseApiProvider {
public:
    using PostOptions = ApiPostOptions;

    // `http` is the client every provider of the run shares; `session` says who is signed in.
    BaseApiProvider(std::shared_ptr<ApiHttpClient> http, UserUtil& session);
    virtual ~BaseApiProvider();
    BaseApiProvider(const BaseApiProvider&) = delete;
    BaseApiProvider& operator=(const BaseApiProvider&) = delete;

    // Whether the operation at `path` needs a signed-in user.
    virtual bool needForceLogin(const QString& path) const;

    // POSTs `options.body` (plus the common members) to `path` and decodes the reply with
    // `decoder`. Completes with nothing when the user declines a needed sign-in (nothing is
    // sent or shown) or when the call fails (after handleError() has shown the failure and its
    // dialogs are closed). With `throwError` the failure is thrown to the caller instead.
    template <class Decoder, class T = std::decay_t<std::invoke_result_t<Decoder, const QJsonObject&>>>
    QCoro::Task<std::optional<T>> postModel(Decoder decoder, QString path, PostOptions options = {});

    // The reply member "list", each element decoded with `decode`. Throws JsonDecodeError.
    template <class T, class Decoder> static QList<T> parseList(const QJsonObject& reply, Decoder&& decode) {
        return JsonRead::list<T>(reply, QLatin1String("list"), std::forward<Decoder>(decode));
    }

    const std::shared_ptr<ApiHttpClient>& http() const { return _http; }
    UserUtil& session() const { return _session; }

    // Appends "deviceid", "platform", "appversion", then "token" and the user id of `session`
    // when non-empty.
    static void addCommonMembers(OrderedJson& body, const UserUtil& session);
    // Sends the body to `path` and reads the reply; on success the reply object, after acting on
    // "logout_mute". Throws HttpNot200Error, Http200Error or JsonDecodeError.
    static QCoro::Task<QJsonObject> send(std::shared_ptr<ApiHttpClient> http, UserUtil& session, QString path,
                                         OrderedJson body);
    // The reply object of an outcome, or the failure it stands for (thrown). A reply that ends
    // the sign-in signs `session` out.
    static QJsonObject readReply(const HttpOutcome& outcome, UserUtil& session);

private:
    static QString _trace(const QString& path);

    std::shared_ptr<ApiHttpClient> _http;
    UserUtil& _session;
};

template <class Decoder, class T>
QCoro::Task<std::optional<T>> BaseApiProvider::postModel(Decoder decoder, QString path, PostOptions options) {
    std::shared_ptr<ApiHttpClient> http = _http;
    UserUtil& session = _session;
    const bool needsSignIn = needForceLogin(path);
    // From here on nothing of the provider is used (see the class comment).

    if (needsSignIn && session.userId().isEmpty()) {
        co_await UiDoors::current().login();
        if (session.userId().isEmpty())
            co_return std::nullopt;
    }

    std::exception_ptr failure;
    try {
        const QJsonObject reply =
            co_await send(std::move(http), session, path, options.body.value_or(OrderedJson()));
        co_return std::optional<T>(decoder(reply));
    } catch (...) {
        if (options.throwError)
            throw;
        failure = std::current_exception();
    }
    co_await handleError(failure, _trace(path));
    co_return std::nullopt;
}
