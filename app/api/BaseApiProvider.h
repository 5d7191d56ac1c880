#pragma once

#include "api/ApiHttpClient.h"
#include "api/HandleError.h"
#include "api/OrderedJson.h"
#include "api/bo/JsonRead.h"

#include "account/UserUtil.h"
#include "base/UiDoors.h"
#include "kit/ServiceRegistry.h"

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

// What one request carries besides its path (BaseApiProvider::PostOptions). It lives outside
// the class because a default argument `= {}` of the class's own functions cannot use the member
// initialisers of a class nested in it before the enclosing class is complete (clang refuses).
struct ApiPostOptions {
    // The operation's own members, in the order the service expects them.
    std::optional<OrderedJson> body;
    // Hand the failure to the caller instead of showing it.
    bool throwError = false;
};

// Base of the service clients. Every operation is one JSON POST through postModel(), which
// adds the common members, asks for a sign-in first where the operation needs one, and turns
// the reply into the operation's result or into a failure that handleError() shows.
//
// A provider may be dropped from the registry together with the page it was made for while
// one of its calls is still running. So a call copies what it needs from the provider (the HTTP
// client, the sign-in rule) before its first wait, and never touches the provider afterwards.
class BaseApiProvider {
public:
    using PostOptions = ApiPostOptions;

    // `http` is shared by tests; by default each provider has its own client for the API host.
    explicit BaseApiProvider(std::shared_ptr<ApiHttpClient> http = nullptr);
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

    // The registered provider of type P; one is made and registered when there is none.
    template <class P> static P& find() {
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        if (P* found = registry.find<P>())
            return *found;
        return *registry.put<P>(std::make_unique<P>());
    }

    const std::shared_ptr<ApiHttpClient>& http() const { return _http; }

    // Appends "deviceid", "platform", "appversion", then "token" and "userid" when non-empty.
    static void addCommonMembers(OrderedJson& body);
    // Sends the body to `path` and reads the reply; on success the reply object, after acting on
    // "logout_mute". Throws HttpNot200Error, Http200Error or JsonDecodeError.
    static QCoro::Task<QJsonObject> send(std::shared_ptr<ApiHttpClient> http, QString path, OrderedJson body);
    // The reply object of an outcome, or the failure it stands for (thrown).
    static QJsonObject readReply(const HttpOutcome& outcome);

private:
    static QString _trace(const QString& path);

    std::shared_ptr<ApiHttpClient> _http;
};

template <class Decoder, class T>
QCoro::Task<std::optional<T>> BaseApiProvider::postModel(Decoder decoder, QString path, PostOptions options) {
    std::shared_ptr<ApiHttpClient> http = _http;
    const bool needsSignIn = needForceLogin(path);
    // From here on nothing of the provider is used (see the class comment).

    if (needsSignIn && !UserUtil::isLogin()) {
        co_await UiDoors::current().login();
        if (!UserUtil::isLogin())
            co_return std::nullopt;
    }

    std::exception_ptr failure;
    try {
        const QJsonObject reply = co_await send(std::move(http), path, options.body.value_or(OrderedJson()));
        co_return std::optional<T>(decoder(reply));
    } catch (...) {
        if (options.throwError)
            throw;
        failure = std::current_exception();
    }
    co_await handleError(failure, _trace(path));
    co_return std::nullopt;
}
