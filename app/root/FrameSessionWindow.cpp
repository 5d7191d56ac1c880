#include "root/FrameSessionWindow.h"

#include "windowframe/WindowFrame.h"

#include <QWindow>

FrameSessionWindow::FrameSessionWindow(WindowFrame* frame)
    : _frame(frame) {}

void FrameSessionWindow::raise() {
    QWindow* window = _frame ? _frame->window() : nullptr;
    // Still starting: the window shows itself when it is ready.
    if (!window || !window->isVisible())
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}
