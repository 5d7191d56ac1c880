#include "screens/Playing.h"

#include "kit/Navigator.h"
#include "screens/PlayingController.h"
#include "screens/ScreenComponents.h"

#include <QPointer>
#include <QUrl>

Playing::Playing(kit::Navigator& navigator, ControllerFactory makeController, QObject* parent)
    : QObject(parent)
    , _navigator(navigator)
    , _makeController(std::move(makeController)) {}

Playing::~Playing() = default;

void Playing::_setPlayingShowing(bool showing) {
    if (showing == _playingShowing)
        return;
    _playingShowing = showing;
    emit playingShowingChanged();
}

void Playing::show() {
    if (_navigator.dialogCount() > 0) {
        _collapse();
        return;
    }
    _open();
}

void Playing::_collapse() {
    if (_controller) {
        _controller->collapse();
        _setPlayingShowing(false);
    }
}

QCoro::Task<> Playing::_open() {
    _controller = _makeController();
    _controller->onInit();
    QPointer<PlayingController> controller = _controller.get();
    _setPlayingShowing(true);
    QPointer<Playing> self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.data()));
    // Transparent: the page itself covers the window once it has slid up.
    kit::DialogLook look;
    look.barrierOpacity = 0;
    // Escape and the back inputs slide it away, as its collapse button does.
    look.onEscape = [self] {
        if (self)
            self->_collapse();
    };
    look.closesOnBack = true;
    kit::Navigator& navigator = _navigator;
    co_await navigator.dialog(screenComponent(ScreenComponent::PlayingPage), properties, false, look);
    if (!self)
        co_return;
    // A page opened again meanwhile has a controller of its own.
    if (controller && _controller.get() == controller) {
        _controller->onClose();
        _controller.reset();
    }
    _setPlayingShowing(false);
}
