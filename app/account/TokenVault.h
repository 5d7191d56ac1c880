#pragma once

#include <QString>

#include <qcorotask.h>

#include <chrono>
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

    static QString serviceName();

    // Reads the token; a keychain that does not answer within `timeout` counts as unavailable.
    static QCoro::Task<ReadResult> read(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Stores or erases the token in the background; completes with whether the keychain took it.
    static QCoro::Task<bool> write(QString token);
    static QCoro::Task<bool> erase();
};
