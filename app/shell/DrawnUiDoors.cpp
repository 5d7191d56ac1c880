#include "shell/DrawnUiDoors.h"

#include "base/Strings.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "shell/MongolDialogController.h"
#include "shell/SignInDoor.h"
#include "shell/ToastHost.h"

#include <QLoggingCategory>

#include <memory>

#include "shell/ShellLog.h"

DrawnUiDoors::DrawnUiDoors(ToastHost& toasts)
    : _toasts(&toasts) {}

DrawnUiDoors::~DrawnUiDoors() = default;

QUrl DrawnUiDoors::dialogComponent() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/MongolDialog.qml"));
}

QCoro::Task<QVariant> DrawnUiDoors::dialog(QString content, MongolDialogOptions options) {
    const bool dismissible = options.barrierDismissible;
    // The wait ends inside the button's own handler (its action closes the dialog) while the
    // drawn dialog is still on its way out: both go at the next turn of the event loop.
    const std::unique_ptr<MongolDialogController, void (*)(MongolDialogController*)> controller(
        new MongolDialogController(std::move(content), std::move(options)),
        [](MongolDialogController* c) { c->deleteLater(); });
    const QVariantMap properties{{QStringLiteral("dialog"), QVariant::fromValue<QObject*>(controller.get())}};
    co_return co_await kit::ServiceRegistry::current().get<kit::Navigator>().dialog(dialogComponent(),
                                                                                    properties, dismissible);
}

void DrawnUiDoors::closeDialog(QVariant result) {
    kit::ServiceRegistry::current().get<kit::Navigator>().closeDialog(result);
}

void DrawnUiDoors::toast(QString message) {
    if (_toasts)
        _toasts->show(message);
    else
        qCInfo(lcShell).noquote() << "toast after the window went:" << message;
}

QCoro::Task<> DrawnUiDoors::login() {
    if (SignInDoor* door = kit::ServiceRegistry::current().find<SignInDoor>())
        co_await door->open();
    else
        qCWarning(lcShell) << "no sign-in dialog is registered";
}
