#include "ExitDeadline.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void leave(int code, std::chrono::milliseconds grace) {
    std::fprintf(stderr, "tavelo: the program did not end within %lld ms of being asked to; leaving now\n",
                 static_cast<long long>(grace.count()));
    std::fflush(stderr);
    std::_Exit(code);
}

} // namespace

#if defined(__unix__)

ExitDeadline::ExitDeadline(std::chrono::milliseconds grace)
    : _shared(std::make_shared<Shared>())
    , _grace(grace) {
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    _writeEnd = fds[1];
    // Waits for the first byte (armed) or the end of the pipe (disarmed), then for the grace.
    std::thread([readEnd = fds[0], grace, shared = _shared] {
        char byte = 0;
        ssize_t got = 0;
        do
            got = ::read(readEnd, &byte, 1);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            ::close(readEnd);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + grace;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                leave(shared->exitCode.load(), grace);
            pollfd wait{readEnd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(left.count()));
            if (ready > 0) {
                // Another arming goes on counting; the end of the pipe is the program's own end.
                if (::read(readEnd, &byte, 1) == 0) {
                    ::close(readEnd);
                    return;
                }
            }
        }
    }).detach();
}

ExitDeadline::~ExitDeadline() {
    if (_writeEnd >= 0)
        ::close(_writeEnd);
}

void ExitDeadline::arm(int exitCode) {
    _shared->exitCode = exitCode;
    if (_writeEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(_writeEnd, &byte, 1);
    }
}

#else

ExitDeadline::ExitDeadline(std::chrono::milliseconds grace)
    : _shared(std::make_shared<Shared>())
    , _grace(grace) {}

ExitDeadline::~ExitDeadline() {
    _shared->done = true;
}

void ExitDeadline::arm(int exitCode) {
    _shared->exitCode = exitCode;
    std::thread([grace = _grace, shared = _shared] {
        std::this_thread::sleep_for(grace);
        if (!shared->done)
            leave(shared->exitCode.load(), grace);
    }).detach();
}

#endif
