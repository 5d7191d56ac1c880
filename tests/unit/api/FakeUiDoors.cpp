#include "FakeUiDoors.h"

#include "BorrowedDoors.h"

#include <qcorosignal.h>

// The registry's entry forwards to this fake; the next fake replaces it, and at the end the
// test program's registry goes before its test object and fakes.
FakeUiDoors::FakeUiDoors() {
    BorrowedDoors::put(*this);
}

FakeUiDoors::~FakeUiDoors() = default;

QCoro::Task<QVariant> FakeUiDoors::dialog(QString content, MongolDialogOptions options) {
    dialogs.append({content, options});
    events.append(QStringLiteral("dialog:") + content);
    if (!holdDialogs)
        co_return QVariant();
    ++openDialogs;
    emit dialogOpened();
    const QVariant result = co_await qCoro(this, &FakeUiDoors::dialogClosed);
    --openDialogs;
    co_return result;
}

void FakeUiDoors::closeDialog(QVariant result) {
    events.append(QStringLiteral("closed"));
    emit dialogClosed(result);
}

void FakeUiDoors::toast(QString message) {
    toasts.append(message);
    events.append(QStringLiteral("toast:") + message);
}

QCoro::Task<> FakeUiDoors::login() {
    ++logins;
    events.append(QStringLiteral("login"));
    if (onLogin)
        onLogin();
    co_return;
}
