#include "shell/MongolDialogController.h"

#include "base/Strings.h"

MongolDialogController::MongolDialogController(QString content, MongolDialogOptions options, QObject* parent)
    : QObject(parent)
    , _content(std::move(content))
    , _options(std::move(options)) {}

QString MongolDialogController::confirmText() const {
    return _options.textConfirm.value_or(Strings::tr(QStringLiteral("confirm")));
}

QString MongolDialogController::cancelText() const {
    return _options.textCancel.value_or(Strings::tr(QStringLiteral("cancel")));
}

void MongolDialogController::confirm() {
    // A copy: the action usually closes the dialog, which may end this controller's life.
    if (auto action = _options.onConfirm)
        action();
}

void MongolDialogController::cancel() {
    if (auto action = _options.onCancel)
        action();
}
