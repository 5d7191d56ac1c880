#include "shell/BaseController.h"

#include "account/UserUtil.h"
#include "kit/ServiceRegistry.h"

BaseController::BaseController(QObject* parent)
    : QObject(parent) {}

BaseController::~BaseController() {
    onClose();
}

void BaseController::onInit() {
    if (_userSubscription)
        return;
    onReload();
    _userSubscription = connect(&kit::ServiceRegistry::current().get<UserUtil>(), &UserUtil::userIdChanged,
                                this, &BaseController::_onUserIdChanged);
}

void BaseController::_onUserIdChanged() {
    // Signing out reloads nothing: the pages that need a user are left by the sign-out itself.
    if (UserUtil::isLogin())
        onReload();
}

void BaseController::onClose() {
    disconnect(_userSubscription);
    _userSubscription = {};
    _waits.close();
}

void BaseController::setPageState(Status status) {
    _status = status;
    emit pageStateChanged();
}
