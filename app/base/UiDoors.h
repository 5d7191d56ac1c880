#pragma once

#include <QString>
#include <QVariant>

#include <qcorotask.h>

#include <functional>
#include <optional>

// What a caller may ask of the standard message dialog.
struct MongolDialogOptions {
    std::optional<QString> title;
    std::function<void()> onConfirm;
    std::optional<QString> textConfirm; // default: the translation of "confirm"
    std::function<void()> onCancel;
    std::optional<QString> textCancel; // default: the translation of "cancel"
    bool barrierDismissible = true;
};

// The two doors through which core code speaks to the user outside its pages, plus the
// sign-in dialog. Core code (api, playback, store) uses only this interface, so it runs and
// is tested without a window; the root registers the drawn implementation once the window is up.
class UiDoors {
public:
    virtual ~UiDoors() = default;

    // Shows the message dialog; completes with the value it is closed with (null when it is
    // dismissed from outside).
    virtual QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) = 0;
    // Closes the top dialog with a value (what the dialog's actions call).
    virtual void closeDialog(QVariant result) = 0;
    // A short message; returns at once.
    virtual void toast(QString message) = 0;
    // Opens the sign-in dialog and completes when it is closed, signed in or not.
    virtual QCoro::Task<> login() = 0;

    // The doors registered in the current service registry; without them (no window, or not
    // yet), a window-less fallback that logs what the user would have seen.
    static UiDoors& current();
};

// The standard message dialog with vertical Mongolian text.
class GetUtil {
public:
    static QCoro::Task<QVariant> defaultMongolDialog(QString content, MongolDialogOptions options = {});
    // Closes the dialog on top with a value.
    static void back(QVariant result = {});
};

// A short message over the window.
class ToastUtil {
public:
    static void show(const QString& message);
};
