#pragma once

#include "account/TokenVault.h"

#include <QList>
#include <QStringList>

#include <optional>

// A keychain in memory whose answers the test decides: at once (a keychain that is there and
// unlocked), held until the test releases them (a locked keyring whose password prompt is open),
// or failures (a keychain that is gone). The store owns it; the test keeps a pointer.
class ScriptedTokenVault final : public TokenVault {
public:
    enum class Mode { answers, holds, fails };

    Mode mode = Mode::answers;
    // What the keychain holds.
    std::optional<QString> stored;
    // Every job asked of it, oldest first: "read", "write TOKEN", "erase".
    QStringList asked;

    std::shared_ptr<KeychainAnswer> startRead() override { return _start(QStringLiteral("read"), {}); }
    std::shared_ptr<KeychainAnswer> startWrite(const QString& token) override {
        return _start(QStringLiteral("write"), token);
    }
    std::shared_ptr<KeychainAnswer> startErase() override { return _start(QStringLiteral("erase"), {}); }

    int heldCount() const { return int(_held.size()); }
    // Answers the held jobs in the order they were asked, as the keyring does once the user has
    // typed its password; `fail` answers them as a keyring whose prompt was dismissed.
    void release(bool fail = false) {
        const QList<Job> held = std::exchange(_held, {});
        for (const Job& job : held)
            _answer(job, fail);
    }

private:
    struct Job {
        QString kind;
        QString token;
        std::shared_ptr<KeychainAnswer> answer;
    };

    std::shared_ptr<KeychainAnswer> _start(const QString& kind, const QString& token) {
        asked << (kind == QLatin1String("write") ? kind + QLatin1Char(' ') + token : kind);
        Job job{kind, token, std::make_shared<KeychainAnswer>()};
        if (mode == Mode::holds)
            _held.append(job);
        else
            _answer(job, mode == Mode::fails);
        return job.answer;
    }

    void _answer(const Job& job, bool fail) {
        KeychainAnswer::Result result;
        if (fail) {
            result.status = KeychainAnswer::Status::failed;
            result.errorString = QStringLiteral("no keyring");
        } else if (job.kind == QLatin1String("read")) {
            result.status = stored ? KeychainAnswer::Status::ok : KeychainAnswer::Status::notFound;
            result.text = stored.value_or(QString());
        } else {
            result.status = KeychainAnswer::Status::ok;
            stored = job.kind == QLatin1String("write") ? std::optional<QString>(job.token) : std::nullopt;
        }
        job.answer->settle(result);
    }

    QList<Job> _held;
};
