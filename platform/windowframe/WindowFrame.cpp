#include "WindowFrame.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWindow, "tavelo.window")

WindowFrame::WindowFrame(QObject* parent)
    : QObject(parent) {}

void WindowFrame::attach(QWindow* window) {
    detach();
    _window = window;
    if (!window)
        return;
    if (_flags & CustomFrame)
        window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::Window);
    if (_flags & HiddenAtStartup)
        window->setVisible(false);
    connect(window, &QWindow::windowStateChanged, this, [this] { emit maximizedChanged(); });
    auto updateWide = [this] {
        const bool wide = _window && _window->width() > _window->height();
        if (wide != _wide) {
            _wide = wide;
            emit wideChanged();
        }
    };
    connect(window, &QWindow::widthChanged, this, updateWide);
    connect(window, &QWindow::heightChanged, this, updateWide);
    updateWide();
}

void WindowFrame::detach() {
    if (_window)
        disconnect(_window, nullptr, this, nullptr);
    _window = nullptr;
}

QWindow* WindowFrame::_require() const {
    if (!_window)
        throw WindowNotImplemented();
    return _window;
}

void WindowFrame::onReady(std::function<void()> callback) {
    QWindow* window = _require();
    // The native window exists once create() has run; the host creates it before the
    // application starts, so this is normally posted to the next turn of the event loop.
    if (!window->handle())
        window->create();
    QTimer::singleShot(0, this, [callback = std::move(callback)] {
        try {
            callback();
        } catch (const std::exception& error) {
            qCCritical(lcWindow) << "window-ready callback failed:" << error.what();
        }
    });
}

void WindowFrame::setMinimumSize(QSize size) {
    _require()->setMinimumSize(size);
}

void WindowFrame::setSize(QSize size) {
    _require()->resize(size);
}

void WindowFrame::center() {
    QWindow* window = _require();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->size();
    window->setPosition(available.x() + (available.width() - size.width()) / 2,
                        available.y() + (available.height() - size.height()) / 2);
}

void WindowFrame::show() {
    _require()->show();
}

void WindowFrame::startDrag() {
    if (_window)
        _window->startSystemMove();
}

bool WindowFrame::startResize(int edges) {
    const Qt::Edges which =
        Qt::Edges::fromInt(edges) & (Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);
    if (!_window || !which || isMaximized())
        return false;
    // The window's minimum size holds during the resize: the system asks the window for it.
    return _window->startSystemResize(which);
}

void WindowFrame::minimize() {
    if (_window)
        _window->showMinimized();
}

void WindowFrame::maximizeOrRestore() {
    if (!_window)
        return;
    if (_window->windowStates() & Qt::WindowMaximized)
        _window->showNormal();
    else
        _window->showMaximized();
}

void WindowFrame::close() {
    if (_window)
        _window->close();
}

bool WindowFrame::isMaximized() const {
    return _window && (_window->windowStates() & Qt::WindowMaximized);
}

bool WindowFrame::isWide() const {
    return _wide;
}
