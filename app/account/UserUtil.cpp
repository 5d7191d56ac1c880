#include "account/UserUtil.h"

#include "account/SharedUtil.h"
#include "kit/Navigator.h"

#include <QQmlEngine>

#include <QTimer>

#include <qcorosignal.h>

namespace {
// The home tab's route: sign-out always lands there.
const QString homeRoute = QStringLiteral("/tab/home");
} // namespace

UserUtil::UserUtil(QObject* parent)
    : QObject(parent)
    , _userId(SharedUtil::getString(SharedKey::userId, QString()))
    , _cover(SharedUtil::getString(SharedKey::cover, QString())) {}

UserUtil* UserUtil::instance() {
    static UserUtil* util = new UserUtil;
    return util;
}

UserUtil* UserUtil::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool UserUtil::isLogin() {
    return !instance()->userId().isEmpty();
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
    instance()->_setCover(cover);
    instance()->_setUserId(userId);
}

void UserUtil::logoutMute() {
    SharedUtil::remove(SharedKey::userId);
    SharedUtil::remove(SharedKey::token);
    SharedUtil::remove(SharedKey::cover);
    instance()->_setUserId(QString());
    instance()->_setCover(QString());
}

QCoro::Task<> UserUtil::logout() {
    // A precise timer: a coarse one may end the pause up to 5 % early.
    QTimer pause;
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer);
    pause.start(std::chrono::milliseconds(200));
    co_await qCoro(&pause, &QTimer::timeout);
    logoutMute();
    kit::ServiceRegistry::current().get<kit::Navigator>().offAll(homeRoute);
}

void UserUtil::reloadForTests() {
    instance()->_setUserId(SharedUtil::getString(SharedKey::userId, QString()));
    instance()->_setCover(SharedUtil::getString(SharedKey::cover, QString()));
}
