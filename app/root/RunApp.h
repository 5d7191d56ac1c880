#pragma once

#include "kit/ServiceRegistry.h"
#include "windowframe/WindowFrame.h"

#include <QStringList>
#include <QUrl>

#include <memory>

class QQuickView;

// One run of the application: it owns the run's service registry, installed for as long as the
// run lasts. Ending it closes the pages and every long-lived service, newest first, so the host
// ends it after the event loop and before the application object goes.
class AppRun {
public:
    AppRun();
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    kit::ServiceRegistry& registry() { return _registry; }

private:
    kit::ServiceRegistry _registry;
    kit::ServiceRegistry::Installed _installed{_registry};
};

// The application's entry point. The host hands over its hidden main window, the window frame
// it configured and attached to it (the run owns it from here on) and its command line (which
// the application ignores); start-up then runs in its fixed order on the event
// loop. A failed start logs its cause and ends the process with a non-zero code, so no
// invisible process is left behind.
[[nodiscard]] std::unique_ptr<AppRun> runApp(QQuickView& view, std::unique_ptr<WindowFrame> frame,
                                             const QStringList& arguments, const QUrl& rootComponent = {});

// The same in two halves, for a host that makes its window in between. prepareApp makes the run
// and starts loading what start-up will need (the bundled fonts, the keychain's answer), so that
// it loads while the window is made; startApp then starts the steps as runApp does.
[[nodiscard]] std::unique_ptr<AppRun> prepareApp();
void startApp(AppRun& run, QQuickView& view, std::unique_ptr<WindowFrame> frame, const QStringList& arguments,
              const QUrl& rootComponent = {});
