#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kit {

// The waits of one owner's coroutines: a pause, or a signal to come. A coroutine that
// co_awaits one is resumed from the event loop when the wait is over, or at once, inside
// close(), when its owner closes. A loop that checks its owner's state after each wait thus
// runs to its end and its frame is freed when the owner closes, even if no event loop runs
// after that; a waiting coroutine never outlives its owner suspended. A wait that starts
// after close() does not suspend.
//
// One thread: the owner's. The owner calls close() while its own members are still alive
// (in onClose() or at the start of its destructor), since the resumed coroutines run there.
class Waits {
public:
    enum class Outcome { done, closed };

    class [[nodiscard]] Wait {
    public:
        // Moved only before it is awaited (a compiler may move the awaitable into the frame).
        Wait(Wait&& other) noexcept
            : _owner(other._owner)
            , _arm(std::move(other._arm)) {
            Q_ASSERT(!other._handle);
        }
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;
        Wait& operator=(Wait&&) = delete;
        ~Wait() { _owner._forget(this); }

        bool await_ready() const noexcept { return _owner._closed; }
        void await_suspend(std::coroutine_handle<> handle) {
            _handle = handle;
            _owner._waiting.push_back(this);
            _context = std::make_unique<QObject>();
            _arm(*this);
        }
        Outcome await_resume() const noexcept { return _outcome; }

    private:
        friend class Waits;
        Wait(Waits& owner, std::function<void(Wait&)> arm)
            : _owner(owner)
            , _arm(std::move(arm)) {}

        // From the event loop, never inside the emission that ended the wait: the resumed
        // coroutine may delete the sender.
        void _finishLater() {
            QMetaObject::invokeMethod(_context.get(), [this] { _finish(Outcome::done); }, Qt::QueuedConnection);
        }
        void _finish(Outcome outcome) {
            if (!_handle)
                return;
            _outcome = outcome;
            _owner._forget(this);
            std::exchange(_handle, {}).resume();
        }

        Waits& _owner;
        std::function<void(Wait&)> _arm; // starts the wait once the coroutine is suspended
        // Receives this wait's connections and timer; they end with the wait.
        std::unique_ptr<QObject> _context;
        std::coroutine_handle<> _handle;
        Outcome _outcome = Outcome::closed;
    };

    Waits() = default;
    ~Waits() { close(); }
    Waits(const Waits&) = delete;
    Waits& operator=(const Waits&) = delete;

    // Over after `duration`, never earlier.
    Wait sleep(std::chrono::milliseconds duration);

    // Over at the sender's next `signal`, or when the sender is destroyed. The caller makes sure
    // the signal is still to come (a finished reply does not finish again).
    template <class Sender, class Signal> Wait until(Sender* sender, Signal signal) {
        return Wait(*this, [sender = QPointer<Sender>(sender), signal](Wait& wait) {
            if (!sender) {
                wait._finishLater();
                return;
            }
            QObject::connect(sender, signal, wait._context.get(), [&wait](auto&&...) { wait._finishLater(); });
            QObject::connect(sender, &QObject::destroyed, wait._context.get(), [&wait] { wait._finishLater(); });
        });
    }

    // Resumes every waiting coroutine now, with Outcome::closed; later waits do not suspend.
    void close();
    bool isClosed() const { return _closed; }
    // How many coroutines wait here now.
    int waiting() const { return int(_waiting.size()); }

private:
    void _forget(Wait* wait);

    std::vector<Wait*> _waiting;
    bool _closed = false;
};

} // namespace kit
