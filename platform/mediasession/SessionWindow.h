#pragma once

namespace mediasession {

// The application's window, as the system's media controls may ask for it ("show the player").
// The composition root binds it to the real window.
class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    // Brings the window to the front: shown, not minimised, focused where the desktop allows.
    virtual void raise() = 0;
};

} // namespace mediasession
