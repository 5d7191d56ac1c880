#include "account/TokenVault.h"

#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace {

const QString tokenKey = QStringLiteral("token");

} // namespace

QCoro::Task<TokenVault::ReadResult> TokenVault::read(std::shared_ptr<KeychainAnswer> started) {
    if (!started)
        started = startRead();
    const KeychainAnswer::Result answer = co_await KeychainAnswer::wait(std::move(started));
    ReadResult result;
    switch (answer.status) {
    case KeychainAnswer::Status::ok:
        result.outcome = ReadOutcome::found;
        result.token = answer.text;
        break;
    case KeychainAnswer::Status::notFound:
        result.outcome = ReadOutcome::absent;
        break;
    case KeychainAnswer::Status::failed:
        qCWarning(lcAccount) << "the system keychain is not available (" << answer.errorString
                             << "); the session lasts for this run only";
        break;
    }
    co_return result;
}

QCoro::Task<bool> TokenVault::write(QString token) {
    const KeychainAnswer::Result answer = co_await KeychainAnswer::wait(startWrite(token));
    const bool ok = answer.status == KeychainAnswer::Status::ok;
    if (!ok)
        qCWarning(lcAccount) << "the token could not be stored in the system keychain:" << answer.errorString;
    co_return ok;
}

QCoro::Task<bool> TokenVault::erase() {
    const KeychainAnswer::Result answer = co_await KeychainAnswer::wait(startErase());
    const bool ok = answer.status != KeychainAnswer::Status::failed;
    if (!ok)
        qCWarning(lcAccount) << "the token could not be removed from the system keychain:"
                             << answer.errorString;
    co_return ok;
}

QString SystemTokenVault::serviceName() {
    return QStringLiteral("tavelo_pc");
}

std::shared_ptr<KeychainAnswer> SystemTokenVault::startRead() {
    return KeychainThread::instance().start([](QObject* parent) {
        auto* job = new QKeychain::ReadPasswordJob(serviceName(), parent);
        job->setKey(tokenKey);
        return job;
    });
}

std::shared_ptr<KeychainAnswer> SystemTokenVault::startWrite(const QString& token) {
    return KeychainThread::instance().start([token](QObject* parent) {
        auto* job = new QKeychain::WritePasswordJob(serviceName(), parent);
        job->setKey(tokenKey);
        job->setTextData(token);
        return job;
    });
}

std::shared_ptr<KeychainAnswer> SystemTokenVault::startErase() {
    return KeychainThread::instance().start([](QObject* parent) {
        auto* job = new QKeychain::DeletePasswordJob(serviceName(), parent);
        job->setKey(tokenKey);
        return job;
    });
}
