#include "account/UserUtil.h"

#include "account/SharedUtil.h"
#include "kit/Navigator.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

// The home tab's route: sign-out always lands there.
const QString homeRoute = QStringLiteral("/tab/home");

UserUtil& session() {
    return kit::ServiceRegistry::current().get<UserUtil>();
}

} // namespace

UserUtil::UserUtil(kit::Navigator& navigator, QObject* parent)
    : QObject(parent)
    , _navigator(navigator)
    , _userId(SharedUtil::getString(SharedKey::userId, QString()))
    , _cover(SharedUtil::getString(SharedKey::cover, QString())) {
    _followStoredSession();
}

QCoro::Task<> UserUtil::_followStoredSession() {
    // The session of the settings file shows at once; the keychain may answer later that its
    // token is gone, and the session with it.
    const QPointer<UserUtil> self(this);
    co_await SharedUtil::tokenSettled();
    if (!self)
        co_return;
    self->_setCover(SharedUtil::getString(SharedKey::cover, QString()));
    self->_setUserId(SharedUtil::getString(SharedKey::userId, QString()));
}

UserUtil* UserUtil::create(QQmlEngine*, QJSEngine*) {
    UserUtil* registered = &session();
    QQmlEngine::setObjectOwnership(registered, QQmlEngine::CppOwnership);
    return registered;
}

bool UserUtil::isLogin() {
    return !session().userId().isEmpty();
}

void UserUtil::_setUserId(const QString& value) {
    if (value == _userId)
        return;
    _userId = value;
    emit userIdChanged();
}

void UserUtil::_setCover(const QString& value) {
    if (value == _cover)
        return;
    _cover = value;
    emit coverChanged();
}

void UserUtil::login(const QString& userId, const QString& cover, const QString& token) {
    SharedUtil::put(SharedKey::userId, userId);
    SharedUtil::put(SharedKey::cover, cover);
    SharedUtil::put(SharedKey::token, token);
    session()._setCover(cover);
    session()._setUserId(userId);
}

void UserUtil::logoutMute() {
    SharedUtil::remove(SharedKey::userId);
    SharedUtil::remove(SharedKey::token);
    SharedUtil::remove(SharedKey::cover);
    session()._setUserId(QString());
    session()._setCover(QString());
}

QCoro::Task<> UserUtil::logout() {
    // Named first: GCC 12 miscompiled `co_await session()._waits.sleep(...)` here, and resuming
    // the coroutine jumped through an address that was never set.
    kit::Waits& waits = session()._waits;
    const kit::Waits::Outcome outcome = co_await waits.sleep(std::chrono::milliseconds(200));
    if (outcome == kit::Waits::Outcome::closed)
        co_return;
    logoutMute();
    session()._navigator.offAll(homeRoute);
}

void UserUtil::reloadForTests() {
    session()._setUserId(SharedUtil::getString(SharedKey::userId, QString()));
    session()._setCover(SharedUtil::getString(SharedKey::cover, QString()));
}
