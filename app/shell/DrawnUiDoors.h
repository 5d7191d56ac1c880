#pragma once

#include "base/UiDoors.h"

#include <QUrl>

// The doors as the user sees them: the standard message dialog drawn through the navigator's
// modal layer, and the toasts of the toast host. Installed once the root is shown.
class DrawnUiDoors final : public UiDoors {
public:
    static DrawnUiDoors& instance();
    static QUrl dialogComponent();

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override;
    void closeDialog(QVariant result) override;
    void toast(QString message) override;
    // The sign-in dialog that the root registered as the SignInDoor.
    QCoro::Task<> login() override;
};
