#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace QKeychain {
class Job;
}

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
    // What a job ended with.
    struct Answer {
        bool finished = false; // false: no answer came in time
        int error = 0;         // a QKeychain::Error
        QString errorString;
        QString text; // what a read found
    };
    // A job handed over to the thread. Its answer is kept here once it is back on the thread
    // that gave the job; a job whose answer nobody waits for any more finishes unheard.
    struct Pending {
        bool settled = false;
        Answer answer;
    };

    // The process's keychain thread; made on first use (on the application's thread).
    static KeychainThread& instance();

    // Starts the job that `make` builds on the keychain's thread, as a child of the object it is
    // handed there; the job deletes itself once it has finished.
    std::shared_ptr<Pending> start(std::function<QKeychain::Job*(QObject* parent)> make);
    // The answer of `job`; unfinished when none came within `timeout` from now.
    QCoro::Task<Answer> answer(std::shared_ptr<Pending> job, std::chrono::milliseconds timeout);

signals:
    // Some job's answer has just been kept in its Pending.
    void answered();

private:
    KeychainThread();
    ~KeychainThread() override;
    static void end();

    QThread* _thread = nullptr;
    QObject* _context = nullptr; // lives on the keychain's thread: the jobs' parent
};
