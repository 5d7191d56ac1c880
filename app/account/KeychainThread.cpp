#include "account/KeychainThread.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace {

// The keychain library keeps its job queue on the first job's thread for as long as the process
// lasts; this is that thread. Ended (and so set back to none) when the application object goes.
KeychainThread* processThread = nullptr;

class Waiter : public QObject {
    Q_OBJECT
public:
    bool settled = false;
    void settle() {
        if (settled)
            return;
        settled = true;
        emit done();
    }
signals:
    void done();
};

} // namespace

KeychainThread& KeychainThread::instance() {
    Q_ASSERT(QCoreApplication::instance() &&
             QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!processThread) {
        processThread = new KeychainThread;
        qAddPostRoutine(&KeychainThread::end);
    }
    return *processThread;
}

void KeychainThread::end() {
    KeychainThread* ending = std::exchange(processThread, nullptr);
    ending->_thread->quit();
    // A keychain that hangs in a call of its own must not keep the process from ending: then the
    // thread, and what it may still post its answers to, are left to the end of the process.
    if (!ending->_thread->wait(std::chrono::seconds(3))) {
        qCWarning(lcAccount) << "the system keychain did not let go at exit";
        return;
    }
    delete ending;
}

KeychainThread::KeychainThread()
    : _thread(new QThread)
    , _context(new QObject) {
    _thread->setObjectName(QStringLiteral("keychain"));
    _context->moveToThread(_thread);
    _thread->start();
}

// Only once the thread has ended: what lived on it (a job still waiting for an answer among
// them) goes here.
KeychainThread::~KeychainThread() {
    delete _context;
    delete _thread;
}

std::shared_ptr<KeychainThread::Pending>
KeychainThread::start(std::function<QKeychain::Job*(QObject*)> make) {
    auto pending = std::make_shared<Pending>();
    // Runs on the keychain's thread. The answer goes back through this object, which lives on the
    // application's thread and outlives the keychain's thread.
    QMetaObject::invokeMethod(
        _context,
        [this, make = std::move(make), pending] {
            QKeychain::Job* job = make(_context);
            job->setAutoDelete(true);
            connect(job, &QKeychain::Job::finished, _context, [this, pending](QKeychain::Job* done) {
                Answer answer;
                answer.finished = true;
                answer.error = int(done->error());
                answer.errorString = done->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                    answer.text = read->textData();
                QMetaObject::invokeMethod(
                    this,
                    [this, pending, answer = std::move(answer)] {
                        pending->answer = answer;
                        pending->settled = true;
                        emit answered();
                    },
                    Qt::QueuedConnection);
            });
            job->start();
        },
        Qt::QueuedConnection);
    return pending;
}

QCoro::Task<KeychainThread::Answer> KeychainThread::answer(std::shared_ptr<Pending> job,
                                                           std::chrono::milliseconds timeout) {
    if (!job->settled) {
        Waiter waiter;
        connect(this, &KeychainThread::answered, &waiter, [&waiter, job] {
            if (job->settled)
                waiter.settle();
        });
        QTimer::singleShot(timeout, &waiter, [&waiter] { waiter.settle(); });
        co_await qCoro(&waiter, &Waiter::done);
    }
    if (!job->settled)
        co_return Answer{};
    co_return job->answer;
}

#include "KeychainThread.moc"
