#include "root/RunApp.h"

#include "account/SharedStore.h"
#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/ApiModule.h"
#include "base/HostConfig.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "root/Pages.h"
#include "root/Services.h"
#include "shell/MyApp.h"
#include "shell/Startup.h"
#include "windowframe/WindowFrame.h"

#include "ime/core/DbOther.h"
#include "mongol/MongolFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QQuickView>
#include <QThreadPool>

#include <cstdio>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcRoot)

namespace {

class AppStartup final : public StartupSteps {
public:
    AppStartup(QQuickView& view, QUrl root)
        : _view(view)
        , _root(std::move(root)) {}

    void initBinding() override {
        if (!mongol::loadFonts())
            qCWarning(lcRoot) << "some of the bundled fonts could not be loaded";
        // The QML of the first window loads on the engine's own thread while the steps before
        // the root wait for the store, the media session and the keychain.
        MyApp::preload(*_view.engine(), pages(), rootUrl());
    }
    void initMediaEngine() override { services::initMediaEngine(); }
    QCoro::Task<bool> openObjectStore() override { return services::openObjectStore(); }
    QCoro::Task<bool> startMediaSession() override { return services::startMediaSession(); }
    QCoro::Task<bool> openSettings() override {
        // The window does not wait for the keychain: the requests that carry the token do.
        SharedUtil::openNow();
        co_return true;
    }
    bool showRoot() override {
        services::registerViewServices();
        registerApi(kit::ServiceRegistry::current(), kit::ServiceRegistry::current().get<UserUtil>());
        services::registerShell(kit::ServiceRegistry::current());
        if (!MyApp::show(_view, pages(), services::registerInitialServices, rootUrl()))
            return false;
        services::installKeyShortcuts(_view, kit::ServiceRegistry::current());
        return true;
    }
    void startWordDatabase() override {
        // The on-screen keyboard finds the word database here; it opens in the background.
        auto* words = kit::ServiceRegistry::current().put(std::make_unique<ime::DbOther>(), QString(), true);
        words->init();
    }
    bool registerWindowReady() override {
        WindowFrame* frame = kit::ServiceRegistry::current().find<WindowFrame>();
        if (!frame) {
            qCCritical(lcRoot) << "no window frame was handed to the application";
            return false;
        }
        try {
            frame->onReady([frame] {
                try {
                    onWindowReady(*frame);
                } catch (const std::exception& error) {
                    // A window that can never be shown must not leave a process behind.
                    qCCritical(lcRoot) << "the window cannot be shown:" << error.what();
                    QCoreApplication::exit(Startup::exitCode(Startup::Outcome::windowFailed));
                }
            });
        } catch (const std::exception& error) {
            qCCritical(lcRoot) << error.what();
            return false;
        }
        return true;
    }

private:
    QUrl rootUrl() const { return _root.isEmpty() ? MyApp::rootComponent() : _root; }

    QQuickView& _view;
    QUrl _root;
};

QCoro::Task<> start(QQuickView& view, QUrl root) {
    auto steps = std::make_unique<AppStartup>(view, std::move(root));
    const Startup::Outcome outcome = co_await Startup::run(*steps);
    if (outcome == Startup::Outcome::started)
        co_return;
    if (outcome == Startup::Outcome::rootFailed)
        std::fputs("Failed to create view controller.\n", stderr);
    qCCritical(lcRoot).noquote() << "start-up stopped:" << Startup::describe(outcome);
    // Posted: a start that fails before the event loop runs must still end the process.
    const int code = Startup::exitCode(outcome);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace

AppRun::AppRun() {
    // First in, so it closes last: every page's controller goes before the stack that held it.
    _registry.put(std::make_unique<kit::Navigator>(_registry), QString(), true);
    // What the settings gateway holds; it goes late, after everything that writes settings.
    _registry.put(std::make_unique<SharedStore>(), QString(), true);
}

AppRun::~AppRun() {
    // The pages go before the services their controllers use.
    _registry.get<kit::Navigator>().reset();
    _registry.reset();
}

std::unique_ptr<AppRun> prepareApp() {
    auto run = std::make_unique<AppRun>();
    // The bundled fonts go in before any window exists: a window that sees the font database
    // change lays out every text it holds again, with every font loaded anew, before its first
    // frame. Whether they all loaded is still reported by the first step. The system's fonts are
    // listed first, so that a bundled font wins over a system font of the same family (one in a
    // compressed web format would be unpacked for the first frame's window buttons).
    (void)QFontDatabase::families();
    mongol::loadFonts();
    // The keychain answers while the window and the steps before the settings are made.
    SharedUtil::readAhead();
    return run;
}

void startApp(AppRun& run, QQuickView& view, std::unique_ptr<WindowFrame> frame, const QStringList& arguments,
              const QUrl& rootComponent) {
    Q_UNUSED(arguments); // the application takes nothing from its command line
    // The first entry, so the last to be closed: the frame's views go before it.
    if (frame)
        run.registry().put(std::move(frame), QString(), true);
    // The home page's first request, sent as the root is shown, needs the TLS back-end: it loads
    // on a worker while the steps before the root run. (The application object waits for the
    // global pool's work before it goes.)
    QThreadPool::globalInstance()->start([] { HostConfig::loadTls(); });
    start(view, rootComponent);
}

std::unique_ptr<AppRun> runApp(QQuickView& view, std::unique_ptr<WindowFrame> frame,
                               const QStringList& arguments, const QUrl& rootComponent) {
    std::unique_ptr<AppRun> run = prepareApp();
    startApp(*run, view, std::move(frame), arguments, rootComponent);
    return run;
}
