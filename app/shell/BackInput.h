#pragma once

#include <QObject>
#include <QPointer>

namespace kit {
class Navigator;
}

// The window's own "back" and "dismiss" inputs. The mouse's back button and Alt+Left return to
// the previous page, as the app bar's arrow does, or close the playing page when it is up; with
// another dialog open, or on the last page, they do nothing. Escape closes one layer per press:
// the top-most panel or menu, else the top dialog if it lets Escape close it.
// Once the run has closed its navigator (the window it watches outlives the run), nothing.
class BackInput : public QObject {
    Q_OBJECT

public:
    BackInput(kit::Navigator* navigator, QObject* parent = nullptr);

    // Whether `event` is a back input (handled or not).
    static bool isBack(const QEvent* event);
    static bool isEscape(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<kit::Navigator> _navigator;
};
