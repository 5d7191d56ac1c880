#include "screens/Playing.h"

#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "screens/PlayingController.h"
#include "screens/ShareDoor.h"

#include <QJSEngine>
#include <QUrl>

Playing::Playing(std::unique_ptr<ShareDoor> share, QObject* parent)
    : QObject(parent)
    , _share(std::move(share)) {}

Playing::~Playing() = default;

Playing* Playing::find() {
    return kit::ServiceRegistry::current().find<Playing>();
}

Playing* Playing::create(QQmlEngine*, QJSEngine*) {
    Playing* playing = find();
    if (playing)
        QJSEngine::setObjectOwnership(playing, QJSEngine::CppOwnership);
    return playing;
}

void Playing::_setPlayingShowing(bool showing) {
    if (showing == _playingShowing)
        return;
    _playingShowing = showing;
    emit playingShowingChanged();
}

void Playing::show() {
    kit::Navigator* navigator = &kit::ServiceRegistry::current().get<kit::Navigator>();
    if (navigator->dialogCount() > 0) {
        _collapse();
        return;
    }
    _open();
}

void Playing::_collapse() {
    if (auto* controller = kit::ServiceRegistry::current().find<PlayingController>()) {
        controller->collapse();
        _setPlayingShowing(false);
    }
}

QCoro::Task<> Playing::_open() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    auto* controller = BaseController::put(std::make_unique<PlayingController>(_share.get()));
    _setPlayingShowing(true);
    QPointer<Playing> self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller));
    // Transparent: the page itself covers the window once it has slid up.
    kit::DialogLook look;
    look.barrierOpacity = 0;
    // Escape and the back inputs slide it away, as its collapse button does.
    look.onEscape = [self] {
        if (self)
            self->_collapse();
    };
    look.closesOnBack = true;
    co_await kit::ServiceRegistry::current().get<kit::Navigator>().dialog(QUrl(component), properties, false,
                                                                          look);
    if (registry.find<PlayingController>() == controller)
        registry.remove<PlayingController>();
    if (self)
        self->_setPlayingShowing(false);
}
