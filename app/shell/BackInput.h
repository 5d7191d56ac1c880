#pragma once

#include <QObject>

namespace kit {
class Navigator;
}

// The window's own "back" inputs: the mouse's back button and Alt+Left return to the previous
// page, as the app bar's arrow does. Nothing happens while a dialog is open or on the last page.
class BackInput : public QObject {
    Q_OBJECT

public:
    BackInput(kit::Navigator* navigator, QObject* parent = nullptr);

    // Whether `event` is a back input (handled or not).
    static bool isBack(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    kit::Navigator* _navigator;
};
