#include "screens/HomeController.h"

#include "account/UserUtil.h"
#include "api/HandleError.h"
#include "api/HomeProvider.h"
#include "screens/JumpNavigation.h"
#include "screens/ScreensLog.h"
#include "screens/UpdateCheck.h"
#include "shell/PrivacyConsent.h"

#include <QPointer>

// The sections asked for ahead of the first load: the running request, which throws its
// failure instead of showing it, and the user it was made for.
struct HomeController::EarlyRequest {
    Reply reply;
    QString userId;
};

HomeController::HomeController(HomeProvider& home, const UserUtil& session, JumpNavigation& jumps,
                               PrivacyConsent& privacy, UpdateCheck* updateCheck, QObject* parent)
    : BaseController(parent)
    , _home(home)
    , _session(session)
    , _jumps(jumps)
    , _privacy(privacy)
    , _updateCheck(updateCheck) {
    if (PrivacyConsent::agreed()) {
        BaseApiProvider::PostOptions options;
        options.throwError = true;
        // The request runs on its own: nothing of the controller is used by it.
        _early =
            std::make_unique<EarlyRequest>(EarlyRequest{_home.home(std::move(options)), _session.userId()});
    }
}

HomeController::~HomeController() = default;

std::unique_ptr<HomeController::EarlyRequest> HomeController::_takeEarly() {
    std::unique_ptr<EarlyRequest> early = std::move(_early);
    // A reply for another user (signed in or out since) is dropped; its request ends alone.
    if (early && early->userId != _session.userId())
        early.reset();
    return early;
}

void HomeController::setPageState(Modules value, Status status) {
    _value = std::move(value);
    _model.setModules(status == Status::Content ? _value : nullptr);
    BaseController::setPageState(status);
    if (status == Status::Content) {
        _drawnSections = _model.count();
        _setDrawnPending(true);
    }
}

void HomeController::onFrameDrawn() {
    if (_drawnPending) {
        // The start-up benchmark waits for this line: the first frame with the sections in it.
        qCDebug(lcScreens) << "home page drawn with" << _drawnSections << "sections";
        _setDrawnPending(false);
        emit sectionsDrawn();
    }
    if (_started)
        return;
    QCoro::Task<> running = _initPage();
    Q_UNUSED(running);
}

void HomeController::_setDrawnPending(bool pending) {
    if (pending == _drawnPending)
        return;
    const bool awaiting = awaitingFrame();
    _drawnPending = pending;
    if (awaiting != awaitingFrame())
        emit awaitingFrameChanged();
}

void HomeController::_setStarted(bool started) {
    if (started == _started)
        return;
    const bool awaiting = awaitingFrame();
    _started = started;
    emit startedChanged();
    if (awaiting != awaitingFrame())
        emit awaitingFrameChanged();
}

void HomeController::_setConsented(bool consented) {
    if (consented == _consented)
        return;
    _consented = consented;
    emit consentedChanged();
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
    return _privacy.check();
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
    std::optional<QList<HomeModule>> result;
    if (std::unique_ptr<EarlyRequest> early = _takeEarly()) {
        // Its failure is shown now, where the page's own request would have shown it.
        std::exception_ptr failure;
        try {
            result = co_await std::move(early->reply);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            co_await handleError(failure,
                                 QStringLiteral("    at HomeController::load (POST /home/homelist)"));
    } else {
        HomeProvider& provider = _home;
        result = co_await provider.home();
    }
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
        _jumps.jump(*more);
}

void HomeController::openItem(int module, int item) {
    if (!_value || module < 0 || module >= _value->size())
        return;
    const QList<ModuleItemBo>& content = _value->at(module).content;
    if (item < 0 || item >= content.size())
        return;
    if (const std::optional<JumpBo> data = content.at(item).data)
        _jumps.jump(*data);
}

void HomeController::_checkUpdate() {
    if (_updateCheck) {
        QCoro::Task<> checking = _updateCheck->run();
        Q_UNUSED(checking);
    } else {
        qCDebug(lcScreens) << "no update check is registered";
    }
}
