#include "playback/SeekBarController.h"

#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"

#include <QJSEngine>
#include <QPointer>

#include <cmath>

SeekBarController::SeekBarController(PlayService* playService, QObject* parent)
    : BaseController(parent)
    , _playService(playService ? playService : PlayService::find()) {
    if (!_playService)
        return;
    PlayService* service = _playService;
    // Reports that arrive during a drag are dropped, not kept for later.
    _positionWatcher = connect(service, &PlayService::positionChanged, this, [this, service] {
        if (!_isSeeking)
            _setShownPosition(service->position());
    });
}

SeekBarController::~SeekBarController() {
    disconnect(_positionWatcher);
}

SeekBarController* SeekBarController::forPlayBar() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    if (!registry.isRegistered<SeekBarController>(playBarTag)) {
        registry.lazyPut<SeekBarController>([] { return std::make_unique<SeekBarController>(); }, playBarTag,
                                            true);
    }
    return registry.find<SeekBarController>(playBarTag);
}

SeekBarController* SeekBarController::create(QQmlEngine*, QJSEngine*) {
    SeekBarController* controller = forPlayBar();
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void SeekBarController::startSeek(double value) {
    Q_UNUSED(value);
    _setSeeking(true);
}

void SeekBarController::seeking(double seconds) {
    if (!std::isfinite(seconds))
        return;
    _setShownPosition(std::chrono::microseconds(std::llround(seconds * 1e6)));
}

QCoro::Task<> SeekBarController::endSeek(double value) {
    Q_UNUSED(value);
    QPointer<SeekBarController> self(this);
    if (_playService)
        co_await _playService->seek(_shownPosition);
    if (self)
        self->_setSeeking(false);
}

void SeekBarController::onClose() {
    disconnect(_positionWatcher);
    BaseController::onClose();
}

void SeekBarController::_setSeeking(bool seeking) {
    if (seeking == _isSeeking)
        return;
    _isSeeking = seeking;
    emit isSeekingChanged();
}

void SeekBarController::_setShownPosition(std::chrono::microseconds position) {
    if (position == _shownPosition)
        return;
    _shownPosition = position;
    emit shownPositionChanged();
}
