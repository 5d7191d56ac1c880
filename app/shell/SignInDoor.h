#pragma once

#include <qcorotask.h>

// The sign-in dialog as the shell reaches it: the dialog belongs to a higher room, so the
// composition root registers the implementation and the doors find it in the service registry.
class SignInDoor {
public:
    virtual ~SignInDoor() = default;
    // Shows the sign-in dialog and completes when it is closed, signed in or not. While it is
    // open, a second call waits for the same dialog instead of opening another.
    virtual QCoro::Task<> open() = 0;
};
