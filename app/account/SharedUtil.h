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
    // Opens the store: reads the token from the keychain and moves a token left in the
    // settings file by an older installation into the keychain. Completes with true; the
    // store works (without a lasting token) even when no keychain is available.
    static QCoro::Task<bool> open();
    // Starts reading the token from the keychain, on the keychain's own thread, for the open()
    // that follows: the keychain answers while the program does other work. What the answer
    // means (and what is logged about it) is still decided by open().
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
