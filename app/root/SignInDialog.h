#pragma once

#include "shell/SignInDoor.h"

#include <QUrl>

#include <memory>

class LoginController;

// The sign-in dialog: each opening makes a new login controller (a new socket, a fresh code,
// the agreement unticked), shows the dialog over the 54 % barrier with its 300 ms fade, and
// releases the controller, which closes the socket, when the dialog closes.
class SignInDialog final : public SignInDoor {
public:
    static QUrl component();
    static constexpr qreal barrierOpacity = 0.54;
    static constexpr int fadeInMs = 300;

    // `makeController` makes the controller of one opening (tests give a short heartbeat).
    using ControllerFactory = std::function<std::unique_ptr<LoginController>()>;
    explicit SignInDialog(ControllerFactory makeController = {});

    QCoro::Task<> open() override;

private:
    ControllerFactory _makeController;
};
