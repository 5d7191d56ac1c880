#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSignal, "tavelo.host.signal")

#ifdef Q_OS_UNIX
namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
// This is the one place a process-wide value is unavoidable.
volatile std::sig_atomic_t writeEnd = -1;
volatile std::sig_atomic_t alsoTellEnd = -1;

extern "C" void onSignal(int number) {
    const char byte = char(number);
    if (writeEnd >= 0) [[maybe_unused]]
        const ssize_t ignored = ::write(writeEnd, &byte, 1);
    if (alsoTellEnd >= 0) [[maybe_unused]]
        const ssize_t ignored = ::write(alsoTellEnd, &byte, 1);
}

const int handled[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace
#endif

QuitOnSignal::QuitOnSignal(int alsoTell, QObject* parent)
    : QObject(parent) {
#ifdef Q_OS_UNIX
    alsoTellEnd = alsoTell;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, _fds) != 0) {
        qCWarning(lcSignal) << "no socket pair; stop signals end the program at once";
        return;
    }
    writeEnd = _fds[0];
    _notifier = std::make_unique<QSocketNotifier>(_fds[1], QSocketNotifier::Read);
    connect(_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(_fds[1], &byte, 1) == 1)
            qCInfo(lcSignal) << "stop signal" << int(byte) << "received; closing";
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : handled)
        ::sigaction(number, &action, nullptr);
#endif
}

QuitOnSignal::~QuitOnSignal() {
#ifdef Q_OS_UNIX
    if (_fds[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : handled)
        ::sigaction(number, &action, nullptr);
    writeEnd = -1;
    alsoTellEnd = -1;
    _notifier.reset();
    ::close(_fds[0]);
    ::close(_fds[1]);
#endif
}
