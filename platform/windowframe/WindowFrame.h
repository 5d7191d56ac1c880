#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>

#include <functional>
#include <stdexcept>

// Thrown when the kit is asked to act before a native window was handed to it: the running
// platform has no window implementation.
class WindowNotImplemented : public std::runtime_error {
public:
    WindowNotImplemented()
        : std::runtime_error("the window is not implemented on this platform") {}
};

// The custom window frame: the host hands over its frameless, hidden main window; the
// application sizes, centres and shows it, and the title strip drags, minimises,
// maximises/restores and closes it. The host makes it and hands it to the application's run,
// which registers it; QML reaches it through WindowFrameQmlSingleton.h.
class WindowFrame : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool maximized READ isMaximized NOTIFY maximizedChanged)
    Q_PROPERTY(bool wide READ isWide NOTIFY wideChanged)
    // How far in from the window's edges a press resizes it (corners take this much both ways).
    Q_PROPERTY(int resizeMargin READ resizeMargin CONSTANT)

public:
    // Flags the host sets before the application runs: custom frame and hidden at start (3 = both).
    enum Flag { CustomFrame = 1, HiddenAtStartup = 2 };

    explicit WindowFrame(QObject* parent = nullptr);

    void configure(int flags) { _flags = flags; }
    int flags() const { return _flags; }

    // The host's main window; it is made frameless here and stays hidden until show().
    void attach(QWindow* window);
    QWindow* window() const { return _window; }

    // Runs `callback` once the native window exists (at once, posted, when it already does).
    void onReady(std::function<void()> callback);

    void setMinimumSize(QSize size);
    void setSize(QSize size);
    void center();
    void show();

    Q_INVOKABLE void startDrag();
    // Starts a native resize from the given edges (Qt::Edges as an int: a side, or two for a
    // corner). False when there is no window, it is maximised, or the platform cannot.
    Q_INVOKABLE bool startResize(int edges);
    int resizeMargin() const { return 6; }
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void maximizeOrRestore();
    Q_INVOKABLE void close();

    bool isMaximized() const;
    // Wider than tall: the playing bar is drawn only then.
    bool isWide() const;

    // Forgets the window (tests).
    void detach();

signals:
    void maximizedChanged();
    void wideChanged();

private:
    QWindow* _require() const;

    QPointer<QWindow> _window;
    int _flags = CustomFrame | HiddenAtStartup;
    bool _wide = true;
};
