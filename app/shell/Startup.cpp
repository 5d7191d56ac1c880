#include "shell/Startup.h"

#include "windowframe/WindowFrame.h"

#include <QLoggingCategory>

#include "shell/ShellLog.h"

namespace {

// A step that throws counts as a failed step; the cause goes to the log.
template <class Step> QCoro::Task<bool> guarded(const char* name, Step step) {
    try {
        co_return co_await step();
    } catch (const std::exception& error) {
        qCCritical(lcShell) << "start-up step" << name << "failed:" << error.what();
    } catch (...) {
        qCCritical(lcShell) << "start-up step" << name << "failed";
    }
    co_return false;
}

} // namespace

QCoro::Task<Startup::Outcome> Startup::run(StartupSteps& steps) {
    steps.initBinding();
    steps.initMediaEngine();
    // Without its store or its settings the program still opens its window: the queue and the
    // settings then last for this run only, and the log says why.
    if (!co_await guarded("object store", [&] { return steps.openObjectStore(); }))
        qCCritical(lcShell).noquote() << "going on:" << describe(Outcome::storeFailed);
    if (!co_await guarded("media session", [&] { return steps.startMediaSession(); }))
        co_return Outcome::mediaSessionFailed;
    if (!co_await guarded("settings", [&] { return steps.openSettings(); }))
        qCCritical(lcShell).noquote() << "going on:" << describe(Outcome::settingsFailed);
    if (!steps.showRoot())
        co_return Outcome::rootFailed;
    steps.startWordDatabase();
    if (!steps.registerWindowReady())
        co_return Outcome::windowFailed;
    co_return Outcome::started;
}

QString Startup::describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::started:
        return QStringLiteral("started");
    case Outcome::storeFailed:
        return QStringLiteral("the local object store could not be opened");
    case Outcome::mediaSessionFailed:
        return QStringLiteral("the system media session could not be started");
    case Outcome::settingsFailed:
        return QStringLiteral("the settings store could not be opened");
    case Outcome::rootFailed:
        return QStringLiteral("the root view could not be created");
    case Outcome::windowFailed:
        return QStringLiteral("the window could not be prepared for showing");
    }
    return {};
}

int Startup::exitCode(Outcome outcome) {
    switch (outcome) {
    case Outcome::started:
        return 0;
    case Outcome::rootFailed:
        return 1;
    default:
        return 2;
    }
}

void onWindowReady(WindowFrame& frame) {
    frame.setMinimumSize(QSize(880, 670));
    frame.setSize(QSize(880, 670));
    frame.center();
    frame.show();
}
