#pragma once

#include "account/SharedKey.h"

#include <QString>
#include <QVariant>

#include <qcorotask.h>

#include <optional>

class QSettings;

// The application's only gateway to its persistent settings. Values live in the platform's
// settings file, except the sign-in token: it is a secret, so it lives in the system keychain,
// is read once when the store opens and is served from memory afterwards.
class SharedUtil {
public:
    // Opens the store at once; the keychain's answer about the token comes in the background,
    // for as long as the keychain takes (a locked keyring asks the user). Until then the session
    // in the settings file shows, and requests wait for the token (waitForToken). Once it is in:
    // a session whose token cannot be read is dropped, and a token left in the settings file by
    // an older installation moves into the keychain. The store works (without a lasting token)
    // even when no keychain is available.
    static void openNow();
    // openNow(), then completes with true once the keychain has answered.
    static QCoro::Task<bool> open();
    // Completes once the keychain has answered about the stored token; at once when it has.
    static QCoro::Task<> tokenSettled();
    // What a request that carries the token waits: the keychain's answer, at most as long as the
    // store allows (then it goes without the stored session).
    static QCoro::Task<> waitForToken();
    // Starts reading the token from the keychain, on the keychain's own thread, for the opening
    // that follows: the keychain answers while the program does other work. What the answer
    // means (and what is logged about it) is still decided by the opening.
    static void readAhead();
    static bool isOpen();

    static void put(SharedKey key, const QVariant& value);
    static QString getString(SharedKey key, const QString& defaultValue);
    static std::optional<QString> getStringNullable(SharedKey key);
    // Always reads the volume; 1.0 when nothing is stored.
    static double getDouble();
    static void remove(SharedKey key);
    static QString getDeviceId();

    // Whether the token survives a restart (the keychain answered).
    static bool tokenPersists();
    // Path of the settings file.
    static QString fileName();
    // Drops the open store and the token held in memory (tests simulate a restart with it).
    static void closeForTests();
    // Waits until the keychain has taken every pending write.
    static QCoro::Task<> flushKeychain();

private:
    static QSettings& _settings();
};
