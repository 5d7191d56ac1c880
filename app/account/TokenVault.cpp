#include "account/TokenVault.h"

#include <QLoggingCategory>
#include <QTimer>

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace {

const QString tokenKey = QStringLiteral("token");

class JobWaiter : public QObject {
    Q_OBJECT
public:
    bool settled = false;
    bool finishedInTime = false;
    void settle(bool inTime) {
        if (settled)
            return;
        settled = true;
        finishedInTime = inTime;
        emit done();
    }
signals:
    void done();
};

// Waits for a keychain job; false when it did not finish within the time.
QCoro::Task<bool> finished(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    auto waiter = std::make_unique<JobWaiter>();
    JobWaiter* w = waiter.get();
    QObject::connect(job, &QKeychain::Job::finished, w, [w] { w->settle(true); });
    QTimer::singleShot(timeout, w, [w] { w->settle(false); });
    job->start();
    if (!w->settled)
        co_await qCoro(w, &JobWaiter::done);
    co_return w->finishedInTime;
}

} // namespace

QString TokenVault::serviceName() {
    return QStringLiteral("tavelo_pc");
}

QCoro::Task<TokenVault::ReadResult> TokenVault::read(std::chrono::milliseconds timeout) {
    auto* job = new QKeychain::ReadPasswordJob(serviceName());
    job->setAutoDelete(false);
    job->setKey(tokenKey);
    const bool done = co_await finished(job, timeout);
    ReadResult result;
    if (!done) {
        qCWarning(lcAccount) << "the system keychain did not answer in time; the stored session is not used";
        job->deleteLater();
        result.outcome = ReadOutcome::timedOut;
        co_return result;
    }
    if (job->error() == QKeychain::NoError) {
        result.outcome = ReadOutcome::found;
        result.token = job->textData();
    } else if (job->error() == QKeychain::EntryNotFound) {
        result.outcome = ReadOutcome::absent;
    } else {
        qCWarning(lcAccount) << "the system keychain is not available (" << job->errorString()
                             << "); the session lasts for this run only";
    }
    job->deleteLater();
    co_return result;
}

QCoro::Task<bool> TokenVault::write(QString token) {
    auto* job = new QKeychain::WritePasswordJob(serviceName());
    job->setAutoDelete(false);
    job->setKey(tokenKey);
    job->setTextData(token);
    const bool done = co_await finished(job, std::chrono::seconds(10));
    const bool ok = done && job->error() == QKeychain::NoError;
    if (!ok)
        qCWarning(lcAccount) << "the token could not be stored in the system keychain:"
                             << (done ? job->errorString() : QStringLiteral("no answer"));
    job->deleteLater();
    co_return ok;
}

QCoro::Task<bool> TokenVault::erase() {
    auto* job = new QKeychain::DeletePasswordJob(serviceName());
    job->setAutoDelete(false);
    job->setKey(tokenKey);
    const bool done = co_await finished(job, std::chrono::seconds(10));
    const bool ok = done && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    if (!ok)
        qCWarning(lcAccount) << "the token could not be removed from the system keychain:"
                             << (done ? job->errorString() : QStringLiteral("no answer"));
    job->deleteLater();
    co_return ok;
}

#include "TokenVault.moc"
