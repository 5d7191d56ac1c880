#pragma once

#include "account/KeychainThread.h"
#include "account/SharedKey.h"
#include "account/TokenVault.h"

#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// What the settings gateway (SharedUtil) holds for one run: the settings file, the keychain and
// the token read from it, and the session kept in memory when no keychain keeps it. The
// composition root registers one; it goes in the ordered shutdown, and the settings file is
// written out then, while the application object still exists.
class SharedStore : public QObject {
    Q_OBJECT
public:
    // `vault` keeps the token (none: the system's keychain). A request that carries the token
    // waits for the keychain's first answer at most `tokenWait`, then goes without it.
    explicit SharedStore(std::unique_ptr<TokenVault> vault = nullptr,
                         std::chrono::milliseconds tokenWait = std::chrono::seconds(5));
    ~SharedStore() override;

    const std::unique_ptr<TokenVault> vault;
    const std::chrono::milliseconds tokenWait;

    // Made on first use: the application's names decide where the file lives.
    std::unique_ptr<QSettings> settings;
    bool opened = false;
    // Counts the openings: an answer meant for an earlier one is dropped (tests reopen).
    int opening = 0;
    std::optional<QString> token;
    // The keychain's answer to a read of the token started ahead of opening (SharedUtil::readAhead).
    std::shared_ptr<KeychainAnswer> tokenRead;
    // Opened, and the keychain has not yet answered about the stored token.
    bool tokenPending = false;
    // The same, or a token left in the settings file by an older installation is still on its way
    // into the keychain.
    bool settling = false;
    // The token was set or removed in this run: the stored one no longer counts.
    bool tokenChanged = false;
    // Until the keychain says otherwise, it is taken to be there.
    bool keychainAvailable = false;
    // The user has been told that this sign-in lasts for this run only.
    bool toldNotKept = false;
    // The user id and avatar of a session whose token cannot be kept: held for this run only,
    // so that a later start is cleanly signed out instead of signed in without a token.
    QMap<SharedKey, QString> sessionInMemory;
    // Keychain writes run one after another so that the last put or remove wins.
    std::optional<std::optional<QString>> queued; // the newest state still to be written
    bool writing = false;

signals:
    // The keychain has answered about the stored token; the session is as it will stay.
    void tokenSettled();
    // And the settings file holds no token any more that the keychain could take.
    void settled();
};
