#include "account/KeychainThread.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace {

// The keychain library keeps its job queue on the first job's thread for as long as the process
// lasts; this is that thread. Ended (and so set back to none) when the application object goes.
KeychainThread* processThread = nullptr;

KeychainAnswer::Status statusOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return KeychainAnswer::Status::ok;
    case QKeychain::EntryNotFound:
        return KeychainAnswer::Status::notFound;
    default:
        return KeychainAnswer::Status::failed;
    }
}

} // namespace

void KeychainAnswer::settle(Result result) {
    if (_settled)
        return;
    _settled = true;
    _result = std::move(result);
    emit settled();
}

QCoro::Task<KeychainAnswer::Result> KeychainAnswer::wait(std::shared_ptr<KeychainAnswer> answer) {
    if (!answer->isSettled())
        co_await qCoro(answer.get(), &KeychainAnswer::settled);
    co_return answer->result();
}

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

std::shared_ptr<KeychainAnswer> KeychainThread::start(std::function<QKeychain::Job*(QObject*)> make) {
    auto answer = std::make_shared<KeychainAnswer>();
    // Only the application's thread touches the answer: the keychain's thread posts to it through
    // this object. A weak hold, so an answer nobody waits for goes with its last holder.
    const std::weak_ptr<KeychainAnswer> wanted = answer;
    QMetaObject::invokeMethod(
        _context,
        [this, make = std::move(make), wanted] {
            QKeychain::Job* job = make(_context);
            job->setAutoDelete(true);
            connect(job, &QKeychain::Job::finished, _context, [this, wanted](QKeychain::Job* done) {
                KeychainAnswer::Result result;
                result.status = statusOf(done->error());
                result.errorString = done->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                    result.text = read->textData();
                QMetaObject::invokeMethod(
                    this,
                    [wanted, result = std::move(result)] {
                        if (const std::shared_ptr<KeychainAnswer> answer = wanted.lock())
                            answer->settle(result);
                    },
                    Qt::QueuedConnection);
            });
            job->start();
        },
        Qt::QueuedConnection);
    return answer;
}
