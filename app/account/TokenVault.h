#pragma once

#include "account/KeychainThread.h"

#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// The sign-in token in the system keychain (Secret Service, Credential Manager, Keychain).
// The token is a secret: it never goes into the settings file or a log.
class TokenVault {
public:
    // timedOut: the keychain is there but slow; it may still take writes.
    enum class ReadOutcome { found, absent, unavailable, timedOut };
    struct ReadResult {
        ReadOutcome outcome = ReadOutcome::unavailable;
        QString token;
    };

    // A read started ahead of the one who takes its answer.
    using PendingRead = KeychainThread::Pending;

    static QString serviceName();

    // Starts reading the token on the keychain's thread; `read` takes the answer. Nothing is
    // decided or logged until then.
    static std::shared_ptr<PendingRead> startRead();
    // The token as read by `started` (a read started now when none is given); a keychain that
    // does not answer within `timeout` from now counts as timed out.
    static QCoro::Task<ReadResult> read(std::shared_ptr<PendingRead> started = {},
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Stores or erases the token in the background; completes with whether the keychain took it.
    static QCoro::Task<bool> write(QString token);
    static QCoro::Task<bool> erase();
};
