#pragma once

#include <atomic>
#include <chrono>
#include <memory>

// Once the program is asked to end, it ends within a bound, whatever its worker threads do: a
// decoder, a database read or a keychain call that never returns keeps the ordered shutdown (or
// the application object's end, which waits for Qt's shared thread pool) from finishing, and a
// program that no longer shows a window but will not end is worse than one that leaves without
// its last clean-up. When the end is not reached within `grace` of being asked for, the process
// leaves at once, with the exit code it would have had. Nothing needs saving then: everything
// that must survive was written when it changed.
//
// Armed after the event loop has ended, and, on Unix, by the stop signals themselves (the
// descriptor is written from the signal handler), so that a window whose event loop is held up
// still ends. Ending this object (after the application object) disarms it.
class ExitDeadline {
public:
    explicit ExitDeadline(std::chrono::milliseconds grace);
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Starts the count; `exitCode` is the code the process leaves with if it runs out.
    void arm(int exitCode);
    // Writing one byte to it arms the deadline (exit code 0): for a signal handler. -1 where
    // there is none.
    int descriptor() const { return _writeEnd; }

private:
    struct Shared {
        std::atomic<int> exitCode{0};
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Shared> _shared;
    std::chrono::milliseconds _grace;
    int _writeEnd = -1;
};
