#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

// What the end-to-end test does to the X server, as a user and a window manager would: real
// pointer clicks through the XTEST extension, and the close request a window manager sends
// (WM_DELETE_WINDOW). Kept apart from Qt's headers, which Xlib's macros would spoil.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Connects to `display` (":N"); false, with errorString(), when that fails.
    bool open(const QString& display);
    QString errorString() const { return _error; }

    // Moves the pointer there, then presses and releases the left button.
    bool click(QPoint screen);
    // Moves the pointer there and turns the wheel `notches` times: away from the user (positive)
    // or towards them (negative), as buttons 4 and 5 of the core protocol say.
    bool wheel(QPoint screen, int notches);
    // The mapped top-level window of process `pid` (its _NET_WM_PID), 0 when there is none.
    unsigned long windowOf(qint64 pid);
    // The pictures a top-level window offers task bars and switchers (_NET_WM_ICON), each at
    // its own size; none when it offers none.
    QList<QImage> iconsOf(unsigned long window);
    // Where a top-level window is on the screen; empty when it is not there.
    QRect geometryOf(unsigned long window);
    // What the screen shows now.
    QImage grab();
    // Asks the window to close, the way a window manager does for the user.
    bool requestClose(unsigned long window);

private:
    struct Display;
    std::unique_ptr<Display> _display;
    QString _error;
};
