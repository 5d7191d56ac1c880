#pragma once

#include "base/UiDoors.h"

#include <QPointer>
#include <QUrl>

class ToastHost;

// The doors as the user sees them: the standard message dialog drawn through the navigator's
// modal layer, and the toasts of the toast host. Registered by the root as the UiDoors when the
// root view is built.
class DrawnUiDoors final : public UiDoors {
public:
    explicit DrawnUiDoors(ToastHost& toasts);
    ~DrawnUiDoors() override;

    static QUrl dialogComponent();

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override;
    void closeDialog(QVariant result) override;
    void toast(QString message) override;
    // The sign-in dialog that the root registered as the SignInDoor.
    QCoro::Task<> login() override;

private:
    // The toast host is registered before the doors and so outlives them; guarded all the same.
    QPointer<ToastHost> _toasts;
};
