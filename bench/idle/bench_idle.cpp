// bench_idle [--seconds N] [--program PATH] [--renderers LIST]
//
// The real program at rest: on a private X server, against the stand-in service, in a fresh
// profile where the privacy policy is agreed to. Once its home page is drawn and has had 3 s
// to settle (pictures), it counts for N seconds (10 by default) the frames its render loop
// reports and the CPU time the process uses. Two runs a renderer (default, opengl, software: see
// bench/common/Renderers.h), with the home page's carousel and without it (the stand-in leaves
// the banners out).
// Run it under a session bus (dbus-run-session) to include the desktop media session.
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "HostVersion.h"
#include "ProcessFigures.h"
#include "Renderers.h"
#include "XSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of a count."),
                                           QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Tavelo program."),
                                           QStringLiteral("path"), QStringLiteral(TAVELO_PROGRAM));
    const QCommandLineOption renderers = renderersOption();
    parser.addOptions({secondsOption, programOption, renderers});
    parser.process(app);
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const std::optional<std::vector<BenchRenderer>> chosen = renderersNamed(parser.value(renderers));
    if (!chosen)
        return 1;

    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.errorString()));
        return 1;
    }
    XSession x;
    if (!x.open(display.name())) {
        std::fprintf(stderr, "%s\n", qPrintable(x.errorString()));
        return 1;
    }
    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in service: %s\n", qPrintable(server.errorString()));
        return 1;
    }

    std::printf("%-9s %-17s %10s %12s\n", "renderer", "home page", "frames", "CPU ms");
    for (const BenchRenderer& renderer : *chosen) {
        for (const bool carousel : {true, false}) {
            server.control("POST", QStringLiteral("home"),
                           {{QStringLiteral("hiddenTypes"), carousel ? QJsonArray() : QJsonArray{1}}});
            QTemporaryDir profile;
            const HostVersionBlock& version = hostVersionBlock();
            QSettings settings(profile.path() + QStringLiteral("/config/") + version.companyName +
                                   QLatin1Char('/') + version.productName + QStringLiteral(".ini"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
            settings.sync();

            TaveloRun run;
            TaveloRun::Options options;
            options.program = parser.value(programOption);
            options.display = display.name();
            options.profile = profile.path();
            options.environment = server.clientEnvironment();
            if (renderer.variable)
                options.environment << QString::fromLatin1(renderer.variable);
            options.probe = false;
            if (!run.start(options) || !run.waitForOutput("home page drawn", 60000)) {
                std::fprintf(stderr, "no home page; the program said:\n%s\n",
                             run.output().right(4000).constData());
                return 1;
            }
            waitMs(3000);
            const int frames = run.framesRendered();
            const double cpu = cpuMs(run.pid());
            waitMs(seconds * 1000);
            std::printf("%-9s %-17s %10d %12.0f\n", renderer.name,
                        carousel ? "with carousel" : "without carousel", run.framesRendered() - frames,
                        cpuMs(run.pid()) - cpu);
            std::fflush(stdout);
            x.requestClose(x.windowOf(run.pid()));
            if (!run.process().waitForFinished(5000))
                run.kill();
        }
    }
    std::printf("(per %d s on the settled home page)\n", seconds);
    return 0;
}
