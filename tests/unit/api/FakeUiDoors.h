#pragma once

#include "base/UiDoors.h"

#include <QObject>
#include <QStringList>

#include <functional>

// Records what core code shows the user. Dialogs close at once with nothing unless
// `holdDialogs` is set; then they stay open until something calls closeDialog() (the
// dialog's own button does so through GetUtil::back()).
class FakeUiDoors : public QObject, public UiDoors {
    Q_OBJECT
public:
    struct Dialog {
        QString content;
        MongolDialogOptions options;
    };

    FakeUiDoors();
    ~FakeUiDoors() override;

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override;
    void closeDialog(QVariant result) override;
    void toast(QString message) override;
    QCoro::Task<> login() override;

    bool holdDialogs = false;
    // Runs when the sign-in dialog opens (e.g. signs a user in); it closes right after.
    std::function<void()> onLogin;

    QList<Dialog> dialogs;
    QStringList toasts;
    int logins = 0;
    int openDialogs = 0;
    // Everything in the order it happened: "dialog:<content>", "toast:<text>", "login".
    QStringList events;

signals:
    void dialogOpened();
    void dialogClosed(QVariant result);
};
