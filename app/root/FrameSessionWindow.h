#pragma once

#include "mediasession/SessionWindow.h"

#include <QPointer>

class WindowFrame;

// The media session's window: the host's main window, reached through its frame.
class FrameSessionWindow final : public mediasession::SessionWindow {
public:
    // No frame (a run without a window): nothing comes forward.
    explicit FrameSessionWindow(WindowFrame* frame);

    void raise() override;

private:
    QPointer<WindowFrame> _frame;
};
