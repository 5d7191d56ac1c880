// Tavelo: opens the main window, starts the application in it and runs the event loop.
#include "ExitDeadline.h"
#include "HostVersion.h"
#include "MainWindow.h"
#include "QuitOnSignal.h"
#include "RendererChoice.h"
#include "SceneProbe.h"
#include "SingleInstance.h"
#include "root/RunApp.h"
#include "windowframe/WindowFrame.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Once asked to end, the program is gone within 5 s whatever a worker thread is doing; made
    // first, so that it outlives the application object, whose end waits for Qt's thread pool.
    ExitDeadline deadline(std::chrono::milliseconds(4000));
    const HostVersionBlock& version = hostVersionBlock();
    // The per-user folders are named after the company and product of the version block.
    QCoreApplication::setOrganizationName(version.companyName);
    QCoreApplication::setApplicationName(version.productName);
    QCoreApplication::setApplicationVersion(version.appVersion());
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavelo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavelo"));
    // Every window made from here on carries it (on X11 as _NET_WM_ICON).
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/tavelo/tavelo.ico")));
    // The media engine parses numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    // A second start on the same profile brings the running window forward and leaves before
    // anything of the profile (store, settings, media-session name) is touched.
    QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        runtimeFolder = QDir::tempPath();
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), runtimeFolder);
    if (instance.claim() == SingleInstance::Role::second)
        return 0;
    QuitOnSignal quitOnSignal(deadline.descriptor());
    // What start-up will need loads while the window is made.
    std::unique_ptr<AppRun> run = prepareApp();

    // Before the first window: the renderer it draws with.
    renderer::chooseBeforeFirstWindow();
    // Before the window exists: custom frame and hidden at start-up.
    auto frame = std::make_unique<WindowFrame>();
    frame->configure(WindowFrame::CustomFrame | WindowFrame::HiddenAtStartup);
    MainWindow window;
    if (!window.create(QStringLiteral("Tavelo"), QPoint(10, 10), QSize(1280, 720), *frame)) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &window.view(), [&window] {
        QQuickView& view = window.view();
        if (!view.isVisible())
            return; // still starting: it shows itself when ready
        if (view.windowStates() & Qt::WindowMinimized)
            view.setWindowStates(view.windowStates() & ~Qt::WindowMinimized);
        view.raise();
        view.requestActivate();
    });
    const SceneProbe probe(window.view());
    // Everything after the program name goes to the entry point, which ignores it.
    startApp(*run, window.view(), std::move(frame), application.arguments().mid(1));
    const int code = application.exec();
    deadline.arm(code);
    // Everything the run made goes now, while the application object still exists.
    run.reset();
    return code;
}
