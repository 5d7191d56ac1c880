#pragma once

#include "account/SharedUtil.h"
#include "account/UserUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <qcorotask.h>

#include <memory>
#include <optional>

// Runs a task to its end on the event loop; nothing when it has not ended after `timeoutMs`
// (the test then fails on the missing result).
template <class T> std::optional<T> finish(QCoro::Task<T> task, int timeoutMs = 15000) {
    struct State {
        std::optional<T> result;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<> {
        s->result = co_await std::move(t);
        s->done = true;
    }(std::move(task), state);
    (void)QTest::qWaitFor([&] { return state->done; }, timeoutMs);
    return state->done ? state->result : std::nullopt;
}

// Whether the task has ended after the events that are due now.
template <class T> bool isDone(const QCoro::Task<T>& task) {
    return task.isReady();
}

// A clean signed-out session with a settings store.
inline void resetSession() {
    if (QCoreApplication::organizationName().isEmpty()) {
        QCoreApplication::setOrganizationName(QStringLiteral("tavelo-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("api"));
    }
    if (UserUtil::isLogin() || SharedUtil::getStringNullable(SharedKey::token))
        UserUtil::logoutMute();
}
