#pragma once

#include "account/KeychainThread.h"
#include "account/SharedKey.h"

#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// What the settings gateway (SharedUtil) holds for one run: the settings file, the token read
// from the keychain and the session kept in memory when no keychain keeps it. The composition
// root registers one; it goes in the ordered shutdown, and the settings file is written out
// then, while the application object still exists.
class SharedStore : public QObject {
    Q_OBJECT
public:
    SharedStore();
    ~SharedStore() override;

    // Made on first use: the application's names decide where the file lives.
    std::unique_ptr<QSettings> settings;
    bool opened = false;
    std::optional<QString> token;
    // The keychain's answer to a read of the token started ahead of opening (SharedUtil::readAhead).
    std::shared_ptr<KeychainThread::Pending> tokenRead;
    bool keychainAvailable = false;
    // The user id and avatar of a session whose token cannot be kept: held for this run only,
    // so that a later start is cleanly signed out instead of signed in without a token.
    QMap<SharedKey, QString> sessionInMemory;
    // Keychain writes run one after another so that the last put or remove wins.
    std::optional<std::optional<QString>> queued; // the newest state still to be written
    bool writing = false;
};
