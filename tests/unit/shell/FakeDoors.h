#pragma once

#include "base/UiDoors.h"

#include <QStringList>

#include <functional>

// Records what core code asks of the user; the sign-in dialog runs a scripted action.
class FakeDoors final : public UiDoors {
public:
    QStringList log;
    std::function<void()> onLogin;

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions) override {
        log << QStringLiteral("dialog ") + content;
        co_return QVariant();
    }
    void closeDialog(QVariant) override {}
    void toast(QString message) override { log << QStringLiteral("toast ") + message; }
    QCoro::Task<> login() override {
        log << QStringLiteral("login");
        if (onLogin)
            onLogin();
        co_return;
    }
};
