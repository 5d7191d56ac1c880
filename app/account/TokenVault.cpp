#include "account/TokenVault.h"

#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace {

const QString tokenKey = QStringLiteral("token");

} // namespace

QString TokenVault::serviceName() {
    return QStringLiteral("tavelo_pc");
}

std::shared_ptr<TokenVault::PendingRead> TokenVault::startRead() {
    return KeychainThread::instance().start([](QObject* parent) {
        auto* job = new QKeychain::ReadPasswordJob(serviceName(), parent);
        job->setKey(tokenKey);
        return job;
    });
}

QCoro::Task<TokenVault::ReadResult> TokenVault::read(std::shared_ptr<PendingRead> started,
                                                     std::chrono::milliseconds timeout) {
    if (!started)
        started = startRead();
    const KeychainThread::Answer answer =
        co_await KeychainThread::instance().answer(std::move(started), timeout);
    ReadResult result;
    if (!answer.finished) {
        qCWarning(lcAccount) << "the system keychain did not answer in time; the stored session is not used";
        result.outcome = ReadOutcome::timedOut;
        co_return result;
    }
    if (answer.error == QKeychain::NoError) {
        result.outcome = ReadOutcome::found;
        result.token = answer.text;
    } else if (answer.error == QKeychain::EntryNotFound) {
        result.outcome = ReadOutcome::absent;
    } else {
        qCWarning(lcAccount) << "the system keychain is not available (" << answer.errorString
                             << "); the session lasts for this run only";
    }
    co_return result;
}

QCoro::Task<bool> TokenVault::write(QString token) {
    KeychainThread& keychain = KeychainThread::instance();
    auto job = keychain.start([token = std::move(token)](QObject* parent) {
        auto* write = new QKeychain::WritePasswordJob(serviceName(), parent);
        write->setKey(tokenKey);
        write->setTextData(token);
        return write;
    });
    const KeychainThread::Answer answer = co_await keychain.answer(std::move(job), std::chrono::seconds(10));
    const bool ok = answer.finished && answer.error == QKeychain::NoError;
    if (!ok)
        qCWarning(lcAccount) << "the token could not be stored in the system keychain:"
                             << (answer.finished ? answer.errorString : QStringLiteral("no answer"));
    co_return ok;
}

QCoro::Task<bool> TokenVault::erase() {
    KeychainThread& keychain = KeychainThread::instance();
    auto job = keychain.start([](QObject* parent) {
        auto* erase = new QKeychain::DeletePasswordJob(serviceName(), parent);
        erase->setKey(tokenKey);
        return erase;
    });
    const KeychainThread::Answer answer = co_await keychain.answer(std::move(job), std::chrono::seconds(10));
    const bool ok =
        answer.finished && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound);
    if (!ok)
        qCWarning(lcAccount) << "the token could not be removed from the system keychain:"
                             << (answer.finished ? answer.errorString : QStringLiteral("no answer"));
    co_return ok;
}
