#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Ends the event loop when the session asks the program to stop (SIGTERM at logout, SIGINT
// from a terminal, SIGHUP when the terminal goes), so that the ordered shutdown runs and the
// program exits 0 as when its window is closed. Only one may exist at a time. A signal also
// writes a byte to `alsoTell` at once (the exit deadline's descriptor), whether or not the event
// loop gets to it.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(int alsoTell = -1, QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    int _fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> _notifier;
};
