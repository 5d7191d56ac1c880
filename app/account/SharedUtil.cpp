#include "account/SharedUtil.h"

#include "account/SharedStore.h"
#include "account/TokenVault.h"
#include "base/UiDoors.h"
#include "kit/ServiceRegistry.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QSettings>
#include <QUuid>

#include <qcorosignal.h>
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

// "The sign-in will not be kept", in Menk glyph codes: the translation table has no such text.
QString notKeptText() {
    return QString::fromUtf16(
        u"\uE2B1\uE276\uE2C5\uE30B\uE276\uE327\uE276\uE2F9 "
        u"\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2EE\uE313\uE26C\uE2DD\uE2A7 "
        u"\uE2A2\uE2EB\uE277\uE27B");
}

// The user hears once per run that this sign-in will not outlast it.
void tellNotKept(SharedStore& s) {
    // A store never opened has not asked any keychain.
    if (!s.opened || s.toldNotKept || !s.token || s.token->isEmpty())
        return;
    s.toldNotKept = true;
    UiDoors::current().toast(notKeptText());
}

// The token can no longer be kept: the rest of the session stops being kept too.
void keepSessionInMemory(SharedStore& s, QSettings& settings) {
    s.keychainAvailable = false;
    bool changed = false;
    for (SharedKey key : {SharedKey::userId, SharedKey::cover}) {
        const QVariant value = settings.value(sharedKeyName(key));
        if (!value.isValid())
            continue;
        s.sessionInMemory.insert(key, value.toString());
        settings.remove(sharedKeyName(key));
        changed = true;
    }
    if (changed)
        settings.sync();
    tellNotKept(s);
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
        // As long as the keychain takes: a keyring that asks for its password waits for the user.
        const bool stored = next ? co_await s->vault->write(*next) : co_await s->vault->erase();
        if (!s)
            co_return;
        if (!stored && next && s->settings.get() == settings)
            keepSessionInMemory(*s, *settings);
    }
    s->queued.reset();
    s->writing = false;
}

void queueKeychainWrite(std::optional<QString> token) {
    SharedStore& s = store();
    if (!s.keychainAvailable) {
        tellNotKept(s);
        return;
    }
    s.queued = std::move(token);
    drainKeychainWrites(s.settings.get());
}

// Takes the keychain's answer about the token stored by an earlier run, whenever it comes.
QCoro::Task<> settleStoredToken(std::shared_ptr<KeychainAnswer> started, int opening) {
    QPointer<SharedStore> s(&store());
    const TokenVault::ReadResult read = co_await s->vault->read(std::move(started));
    // The run may have ended, or the store been opened again (tests), while the keychain answered.
    if (!s || s->opening != opening || !s->settings)
        co_return;
    QSettings& settings = *s->settings;
    const QString tokenName = sharedKeyName(SharedKey::token);
    const QString legacy = settings.value(tokenName).toString();

    if (read.outcome == TokenVault::ReadOutcome::unavailable) {
        // A sign-in of this run whose token is on its way to the keychain stays for this run only.
        if (s->tokenChanged && s->token)
            keepSessionInMemory(*s, settings);
        s->keychainAvailable = false;
    }
    // A sign-in or sign-out of this run has the last word over what an earlier run left.
    if (!s->tokenChanged) {
        if (read.outcome == TokenVault::ReadOutcome::found && !read.token.isEmpty())
            s->token = read.token;
        else if (!legacy.isEmpty())
            s->token = legacy; // an older installation kept it in the settings file
        // The session is one unit: without its token, a stored user id and avatar would show a
        // user signed in whose requests carry no token.
        if (!s->token) {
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
    }
    if (!s->keychainAvailable)
        qCWarning(lcAccount) << "without the system keychain a sign-in lasts for this run only";
    s->tokenPending = false;
    emit s->tokenSettled();

    // The token an older installation left in the settings file moves to the keychain, and is
    // erased there only once the keychain holds it.
    if (settings.contains(tokenName)) {
        bool moved = legacy.isEmpty() || s->tokenChanged || s->token != legacy;
        if (!moved && s->keychainAvailable) {
            moved = co_await s->vault->write(legacy);
            if (!s || s->opening != opening || !s->settings)
                co_return;
        }
        if (moved) {
            s->settings->remove(tokenName);
            s->settings->sync();
        }
    }
    s->settling = false;
    emit s->settled();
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

void SharedUtil::openNow() {
    SharedStore& s = store();
    if (s.opened)
        return;
    _settings();
    s.opened = true;
    ++s.opening;
    // Until the keychain answers: the session of the settings file shows, writes are queued
    // behind the read, and requests that carry the token wait for it.
    s.keychainAvailable = true;
    s.tokenPending = true;
    s.settling = true;
    s.tokenChanged = false;
    std::shared_ptr<KeychainAnswer> started = std::exchange(s.tokenRead, nullptr);
    settleStoredToken(started ? std::move(started) : s.vault->startRead(), s.opening);
}

QCoro::Task<bool> SharedUtil::open() {
    openNow();
    QPointer<SharedStore> s(&store());
    if (s->settling)
        co_await qCoro(s.data(), &SharedStore::settled);
    co_return true;
}

QCoro::Task<> SharedUtil::tokenSettled() {
    QPointer<SharedStore> s(&store());
    if (s->tokenPending)
        co_await qCoro(s.data(), &SharedStore::tokenSettled);
}

QCoro::Task<> SharedUtil::waitForToken() {
    QPointer<SharedStore> s(&store());
    if (!s->tokenPending)
        co_return;
    const std::optional<std::tuple<>> settled =
        co_await qCoro(s.data(), &SharedStore::tokenSettled, s->tokenWait);
    if (!settled && s && s->tokenPending)
        qCWarning(lcAccount)
            << "the system keychain has not answered yet; this request goes without the stored session";
}

void SharedUtil::readAhead() {
    SharedStore& s = store();
    if (!s.opened && !s.tokenRead)
        s.tokenRead = s.vault->startRead();
}

bool SharedUtil::isOpen() {
    return store().opened;
}

void SharedUtil::put(SharedKey key, const QVariant& value) {
    if (key == SharedKey::token) {
        const QString token = value.toString();
        store().token = token;
        store().tokenChanged = true;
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
        store().tokenChanged = true;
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
    s.tokenPending = false;
    s.settling = false;
    s.tokenChanged = false;
    s.toldNotKept = false;
    s.keychainAvailable = false;
    s.queued.reset();
    s.sessionInMemory.clear();
}

QCoro::Task<> SharedUtil::flushKeychain() {
    while (store().writing || store().queued)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
}
