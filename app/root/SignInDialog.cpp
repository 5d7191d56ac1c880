#include "root/SignInDialog.h"

#include "account/login/LoginController.h"
#include "base/HostConfig.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "screens/ScreenComponents.h"

#include <QPointer>

#include <qcorosignal.h>

QUrl SignInDialog::component() {
    return screenComponent(ScreenComponent::Login);
}

SignInDialog::SignInDialog(ControllerFactory makeController)
    : _makeController(std::move(makeController)) {
    if (!_makeController)
        _makeController = [] {
            return std::make_unique<LoginController>(HostConfig::socketUrl(QStringLiteral("/wss")));
        };
}

QCoro::Task<> SignInDialog::open() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    if (LoginController* open = registry.find<LoginController>()) {
        // The dialog is up already (a guard and a request both asked): wait for it to go.
        co_await qCoro(open, &QObject::destroyed);
        co_return;
    }
    QPointer<LoginController> controller = BaseController::put(_makeController());
    kit::Navigator* navigator = &kit::ServiceRegistry::current().get<kit::Navigator>();
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.data())}};
    kit::DialogLook look;
    look.barrierOpacity = barrierOpacity;
    look.fadeInMs = fadeInMs;
    const kit::DialogHandle dialog = navigator->openDialog(component(), properties, true, look);
    // This dialog, not the top-most one: a message may have opened above it meanwhile.
    const auto close = [navigator, dialog] { navigator->closeDialog(dialog); };
    QObject::connect(controller, &LoginController::signedIn, navigator, close);
    QObject::connect(controller, &LoginController::dismissed, navigator, close);
    co_await dialog.result();
    // Released with the dialog: its clean-up stops the heartbeat and closes the socket.
    if (controller && registry.find<LoginController>() == controller)
        registry.remove<LoginController>();
}
