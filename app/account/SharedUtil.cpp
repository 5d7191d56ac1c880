#include "account/SharedUtil.h"

#include "account/SharedStore.h"
#include "account/TokenVault.h"
#include "kit/ServiceRegistry.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QSettings>
#include <QUuid>

#include <qcorotimer.h>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcAccount, "tavelo.account")

namespace {

SharedStore& store() {
    return kit::ServiceRegistry::current().get<SharedStore>();
}

bool isSessionKey(SharedKey key) {
    return key == SharedKey::userId || key == SharedKey::cover;
}

// The token can no longer be kept: the rest of the session stops being kept too.
void keepSessionInMemory(QSettings& settings) {
    SharedStore& s = store();
    if (!s.keychainAvailable)
        return;
    s.keychainAvailable = false;
    for (SharedKey key : {SharedKey::userId, SharedKey::cover}) {
        const QVariant value = settings.value(sharedKeyName(key));
        if (value.isValid())
            s.sessionInMemory.insert(key, value.toString());
        settings.remove(sharedKeyName(key));
    }
    settings.sync();
}

QCoro::Task<> drainKeychainWrites(QSettings* settings) {
    // The run may end while the keychain works: then there is nothing left to update.
    QPointer<SharedStore> s(&store());
    if (s->writing)
        co_return;
    s->writing = true;
    while (s->queued && s->keychainAvailable) {
        std::optional<QString> next = *s->queued;
        s->queued.reset();
        const bool stored = next ? co_await TokenVault::write(*next) : co_await TokenVault::erase();
        if (!s)
            co_return;
        if (!stored && next && s->settings.get() == settings)
            keepSessionInMemory(*settings);
    }
    s->queued.reset();
    s->writing = false;
}

void queueKeychainWrite(std::optional<QString> token) {
    SharedStore& s = store();
    if (!s.keychainAvailable)
        return;
    s.queued = std::move(token);
    drainKeychainWrites(s.settings.get());
}

// A UUID as this program writes it, or in braces. QUuid alone would accept a prefix of a longer text.
bool isDeviceId(const QString& text) {
    if (text.size() != 36 && text.size() != 38)
        return false;
    return !QUuid::fromString(text).isNull();
}

QString newDeviceId() {
    // QUuid::createUuid() is RFC 4122 version 4 from the system's random source.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace

QSettings& SharedUtil::_settings() {
    SharedStore& s = store();
    if (!s.settings) {
        // The organisation and application names (the version block's company and product)
        // decide where the file lives.
        s.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 QCoreApplication::organizationName(),
                                                 QCoreApplication::applicationName());
    }
    return *s.settings;
}

QCoro::Task<bool> SharedUtil::open() {
    SharedStore& s = store();
    // The run may end while the keychain answers.
    const QPointer<SharedStore> alive(&s);
    QSettings& settings = _settings();
    const QString tokenName = sharedKeyName(SharedKey::token);

    const TokenVault::ReadResult read = co_await TokenVault::read(std::exchange(s.tokenRead, nullptr));
    if (!alive)
        co_return false;
    // A keychain that was only slow still takes writes; one that is not there does not.
    s.keychainAvailable = read.outcome != TokenVault::ReadOutcome::unavailable;
    if (read.outcome == TokenVault::ReadOutcome::found && !read.token.isEmpty())
        s.token = read.token;

    // An older installation kept the token in the settings file: move it to the keychain, and
    // erase it there only once the keychain holds it.
    if (settings.contains(tokenName)) {
        const QString legacy = settings.value(tokenName).toString();
        bool moved = legacy.isEmpty() || s.token.has_value();
        if (!s.token && !legacy.isEmpty()) {
            s.token = legacy;
            moved = s.keychainAvailable && co_await TokenVault::write(legacy);
            if (!alive)
                co_return false;
        }
        if (moved) {
            settings.remove(tokenName);
            settings.sync();
        }
    }
    // The session is one unit: without its token, a stored user id and avatar would show a
    // user signed in whose requests carry no token.
    if (!s.token) {
        bool changed = false;
        for (SharedKey key : {SharedKey::userId, SharedKey::cover}) {
            if (settings.contains(sharedKeyName(key))) {
                settings.remove(sharedKeyName(key));
                changed = true;
            }
        }
        if (changed) {
            qCInfo(lcAccount) << "the stored session has no token that can be read; starting signed out";
            settings.sync();
        }
    }
    if (!s.keychainAvailable)
        qCWarning(lcAccount) << "without the system keychain a sign-in lasts for this run only";
    s.opened = true;
    co_return true;
}

void SharedUtil::readAhead() {
    SharedStore& s = store();
    if (!s.opened && !s.tokenRead)
        s.tokenRead = TokenVault::startRead();
}

bool SharedUtil::isOpen() {
    return store().opened;
}

void SharedUtil::put(SharedKey key, const QVariant& value) {
    if (key == SharedKey::token) {
        const QString token = value.toString();
        store().token = token;
        queueKeychainWrite(token);
        return;
    }
    if (isSessionKey(key) && !store().keychainAvailable) {
        store().sessionInMemory.insert(key, value.toString());
        return;
    }
    _settings().setValue(sharedKeyName(key), value);
}

QString SharedUtil::getString(SharedKey key, const QString& defaultValue) {
    return getStringNullable(key).value_or(defaultValue);
}

std::optional<QString> SharedUtil::getStringNullable(SharedKey key) {
    if (key == SharedKey::token)
        return store().token;
    if (isSessionKey(key) && !store().keychainAvailable) {
        const auto it = store().sessionInMemory.constFind(key);
        return it == store().sessionInMemory.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    const QVariant value = _settings().value(sharedKeyName(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

double SharedUtil::getDouble() {
    const QVariant value = _settings().value(sharedKeyName(SharedKey::volume));
    bool ok = false;
    const double volume = value.toDouble(&ok);
    return value.isValid() && ok ? volume : 1.0;
}

void SharedUtil::remove(SharedKey key) {
    if (key == SharedKey::token) {
        store().token.reset();
        queueKeychainWrite(std::nullopt);
        return;
    }
    store().sessionInMemory.remove(key);
    _settings().remove(sharedKeyName(key));
}

QString SharedUtil::getDeviceId() {
    const QString stored = getString(SharedKey::deviceId, QString());
    // The id goes into every request: anything else in the file (a damaged or edited value,
    // which may be megabytes long) is replaced as if there were none.
    if (isDeviceId(stored))
        return stored;
    if (!stored.isEmpty())
        qCWarning(lcAccount) << "the stored device id is not one; a new one replaces it";
    const QString id = newDeviceId();
    put(SharedKey::deviceId, id);
    return id;
}

bool SharedUtil::tokenPersists() {
    return store().keychainAvailable;
}

QString SharedUtil::fileName() {
    return _settings().fileName();
}

void SharedUtil::closeForTests() {
    SharedStore& s = store();
    if (s.settings)
        s.settings->sync();
    s.settings.reset();
    s.token.reset();
    s.tokenRead.reset();
    s.opened = false;
    s.keychainAvailable = false;
    s.queued.reset();
    s.sessionInMemory.clear();
}

QCoro::Task<> SharedUtil::flushKeychain() {
    while (store().writing || store().queued)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
}
