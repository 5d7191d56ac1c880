#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <qcorotask.h>

#include <functional>
#include <memory>

namespace QKeychain {
class Job;
}

// The answer to one keychain job, kept on the application's thread. It settles once; whoever
// holds it may wait for it for as long as the keychain takes (a keyring that asks the user for
// its password waits for the user).
class KeychainAnswer : public QObject {
    Q_OBJECT
public:
    enum class Status { ok, notFound, failed };
    struct Result {
        Status status = Status::failed;
        QString errorString;
        QString text; // what a read found
    };

    bool isSettled() const { return _settled; }
    const Result& result() const { return _result; }
    // Keeps the first result it is given and tells the waiting; later ones are ignored.
    void settle(Result result);

    // Completes with the result once it has settled.
    static QCoro::Task<Result> wait(std::shared_ptr<KeychainAnswer> answer);

signals:
    void settled();

private:
    bool _settled = false;
    Result _result;
};

// The system keychain's jobs run on a thread of their own: the keychain's library loads there
// and its answers arrive there, so the thread that asks goes on meanwhile (reading the token at
// start-up takes several round trips to the keychain's service while the window is made).
//
// The keychain library queues every job of the process behind the thread that ran its first
// one, and never lets go of that thread: so there is one keychain thread for the whole
// process, made on first use and ended with the application object.
class KeychainThread : public QObject {
    Q_OBJECT
public:
    // The process's keychain thread; made on first use (on the application's thread).
    static KeychainThread& instance();

    // Starts the job that `make` builds on the keychain's thread, as a child of the object it is
    // handed there; the job deletes itself once it has finished. A job whose answer nobody holds
    // any more finishes unheard.
    std::shared_ptr<KeychainAnswer> start(std::function<QKeychain::Job*(QObject* parent)> make);

private:
    KeychainThread();
    ~KeychainThread() override;
    static void end();

    QThread* _thread = nullptr;
    QObject* _context = nullptr; // lives on the keychain's thread: the jobs' parent
};
