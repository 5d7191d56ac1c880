// One whole-program case of the hostile-service measurement: the built Tavelo on a private X
// server (Qt Quick's software renderer), on a fresh profile, against the stand-in service with
// one hostile fault, its resident memory read every 50 ms for SECONDS; past CEILING_MB it is
// stopped there. It prints one line:
//   CASE OUTCOME SECONDS PEAK_KIB
// Cases: login-frame (the rail's sign-in is clicked and the socket gets one 64 MB message),
// homelist-endless (the home page's reply never ends), gzip (the home page's reply inflates
// to 2 GB at 35 to 1). `bench/hostile/measure` runs it.
//   bench_hostile_program CASE SECONDS CEILING_MB [PROGRAM]
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "HostVersion.h"
#include "ProcessFigures.h"
#include "XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: bench_hostile_program CASE SECONDS CEILING_MB [PROGRAM]\n");
        return 2;
    }
    const QString name = arguments.at(1);
    const int seconds = arguments.at(2).toInt();
    const qint64 ceilingKb = arguments.at(3).toLongLong() * 1024;
    const QString program = arguments.value(4, QStringLiteral(TAVELO_PROGRAM));

    VirtualDisplay display;
    XSession x;
    DevServerProcess server;
    if (!display.start() || !x.open(display.name()) || !server.start()) {
        std::fprintf(stderr, "no display or no stand-in service\n");
        return 2;
    }
    QJsonObject fault;
    if (name == QLatin1String("login-frame"))
        fault = {{"path", "/wss"}, {"kind", "bigFrame"}, {"bytes", 64.0 * 1024 * 1024}};
    else if (name == QLatin1String("homelist-endless"))
        fault = {{"path", "/home/homelist"}, {"kind", "endless"}, {"times", 0}};
    else if (name == QLatin1String("gzip"))
        fault = {{"path", "/home/homelist"}, {"kind", "gzip"}, {"bytes", 2e9}, {"ratio", 35}, {"times", 0}};
    else {
        std::fprintf(stderr, "unknown case\n");
        return 2;
    }
    int status = 0;
    server.control("POST", QStringLiteral("faults"), fault, &status);
    if (status != 200)
        return 2;

    QTemporaryDir profile;
    const HostVersionBlock& version = hostVersionBlock();
    QSettings settings(profile.path() + QStringLiteral("/config/") + version.companyName + QLatin1Char('/') +
                           version.productName + QStringLiteral(".ini"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
    settings.sync();

    TaveloRun run;
    TaveloRun::Options options;
    options.program = program;
    options.display = display.name();
    options.profile = profile.path();
    options.environment = server.clientEnvironment();
    options.quickBackend = QStringLiteral("software");
    options.probe = name == QLatin1String("login-frame");
    if (!run.start(options))
        return 2;
    QElapsedTimer clock;
    clock.start();
    if (name == QLatin1String("login-frame")) {
        const std::optional<QRect> me = run.waitForItem(QStringLiteral("railDestination2"), 60000);
        if (!me || !x.click(me->center())) {
            std::fprintf(stderr, "no sign-in on the rail\n");
            return 2;
        }
    }
    qint64 peak = 0;
    QString outcome = QStringLiteral("ran-%1-s").arg(seconds);
    while (clock.elapsed() < seconds * 1000) {
        const qint64 rss = statusKb(run.pid(), "VmRSS");
        if (rss < 0) {
            outcome = QStringLiteral("ended-by-itself");
            break;
        }
        peak = std::max({peak, rss, statusKb(run.pid(), "VmHWM")});
        if (rss > ceilingKb) {
            outcome = QStringLiteral("stopped-above-%1-MiB").arg(ceilingKb / 1024);
            run.kill();
            break;
        }
        waitMs(50);
    }
    const double elapsed = clock.elapsed() / 1000.0;
    if (run.running()) {
        x.requestClose(x.windowOf(run.pid()));
        if (!run.process().waitForFinished(5000)) {
            outcome += QStringLiteral("-not-closed");
            run.kill();
        }
    }
    std::printf("%s %s %.1f %lld\n", qPrintable(name), qPrintable(outcome), elapsed,
                static_cast<long long>(peak));
    return 0;
}
