#pragma once

#include "account/KeychainThread.h"

#include <QString>

#include <qcorotask.h>

#include <memory>

// The sign-in token in a keychain: the system's (Secret Service, Credential Manager, Keychain)
// in the program, a scripted one in tests. The token is a secret: it never goes into the
// settings file or a log.
//
// Nothing here gives up waiting: a keychain that asks the user (a locked keyring's password
// prompt) is answered when the user answers. Who cannot wait that long (a request that carries
// the token) decides for itself how long to wait.
class TokenVault {
public:
    enum class ReadOutcome { found, absent, unavailable };
    struct ReadResult {
        ReadOutcome outcome = ReadOutcome::unavailable;
        QString token;
    };

    virtual ~TokenVault() = default;

    // The three jobs, started at once; the answer settles when the keychain has done them.
    virtual std::shared_ptr<KeychainAnswer> startRead() = 0;
    virtual std::shared_ptr<KeychainAnswer> startWrite(const QString& token) = 0;
    virtual std::shared_ptr<KeychainAnswer> startErase() = 0;

    // The token as read by `started` (a read started now when none is given). Nothing is decided
    // or logged until the answer is in.
    QCoro::Task<ReadResult> read(std::shared_ptr<KeychainAnswer> started = {});
    // Stores or erases the token; completes with whether the keychain took it.
    QCoro::Task<bool> write(QString token);
    QCoro::Task<bool> erase();
};

// The system's keychain, under this program's service name; its jobs run on the process's
// keychain thread.
class SystemTokenVault final : public TokenVault {
public:
    static QString serviceName();

    std::shared_ptr<KeychainAnswer> startRead() override;
    std::shared_ptr<KeychainAnswer> startWrite(const QString& token) override;
    std::shared_ptr<KeychainAnswer> startErase() override;
};
