#include "screens/HomeController.h"

#include "api/HomeProvider.h"
#include "kit/ServiceRegistry.h"
#include "screens/ScreensLog.h"
#include "screens/UpdateCheck.h"
#include "shell/PrivacyConsent.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

HomeController::HomeController(QObject* parent)
    : BaseController(parent) {}

void HomeController::setPageState(Modules value, Status status) {
    _value = std::move(value);
    _model.setModules(status == Status::Content ? _value : nullptr);
    BaseController::setPageState(status);
    if (status == Status::Content)
        _reportDrawn();
}

void HomeController::_reportDrawn() {
    // The start-up benchmark waits for this line: the first frame with the sections in it.
    QQuickWindow* window = _page ? _page->window() : nullptr;
    if (!window)
        return;
    const int sections = _model.count();
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [sections] { qCDebug(lcScreens) << "home page drawn with" << sections << "sections"; },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void HomeController::_setStarted(bool started) {
    if (started == _started)
        return;
    _started = started;
    emit startedChanged();
}

void HomeController::_setConsented(bool consented) {
    if (consented == _consented)
        return;
    _consented = consented;
    emit consentedChanged();
}

void HomeController::onReady(QQuickItem* page) {
    if (_readyRequested)
        return;
    _readyRequested = true;
    _page = page;
    QQuickWindow* window = page ? page->window() : nullptr;
    const auto init = [this] {
        QCoro::Task<> running = _initPage();
        Q_UNUSED(running);
    };
    if (!window) {
        QTimer::singleShot(0, this, init);
        return;
    }
    // The privacy dialog comes up over a page that has been drawn: the frame first.
    connect(window, &QQuickWindow::frameSwapped, this, init,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

QCoro::Task<> HomeController::_initPage() {
    QPointer<HomeController> self(this);
    _setStarted(true);
    const bool agreed = co_await _checkPrivacy();
    if (!self)
        co_return;
    _setConsented(agreed);
    if (agreed)
        onReload();
}

QCoro::Task<bool> HomeController::_checkPrivacy() {
    return PrivacyConsent::check();
}

void HomeController::onReload() {
    if (!_started || !_consented)
        return;
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
    _checkUpdate();
}

void HomeController::onRefresh() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> HomeController::load() {
    QPointer<HomeController> self(this);
    setPageState(nullptr, Status::Loading);
    HomeProvider& provider = BaseApiProvider::find<HomeProvider>();
    std::optional<QList<HomeModule>> result = co_await provider.home();
    if (!self)
        co_return;
    if (!result) {
        setPageState(nullptr, Status::Error);
        co_return;
    }
    if (result->isEmpty()) {
        setPageState(std::make_shared<const QList<HomeModule>>(), Status::Empty);
        co_return;
    }
    setPageState(std::make_shared<const QList<HomeModule>>(std::move(*result)), Status::Content);
}

void HomeController::openMore(int module) {
    if (!_value || module < 0 || module >= _value->size())
        return;
    // A copy: the jump may open pages that replace this state.
    if (const std::optional<JumpBo> more = _value->at(module).more)
        more->jump();
}

void HomeController::openItem(int module, int item) {
    if (!_value || module < 0 || module >= _value->size())
        return;
    const QList<ModuleItemBo>& content = _value->at(module).content;
    if (item < 0 || item >= content.size())
        return;
    if (const std::optional<JumpBo> data = content.at(item).data)
        data->jump();
}

void HomeController::_checkUpdate() {
    if (UpdateCheck* check = kit::ServiceRegistry::instance().find<UpdateCheck>()) {
        QCoro::Task<> checking = check->run();
        Q_UNUSED(checking);
    } else {
        qCDebug(lcScreens) << "no update check is registered";
    }
}
