// bench_startup [--runs N] [--program PATH] [--renderers LIST] [--fault JSON]...
//
// Starts the stand-in service and a private X server once, then, for each renderer, starts
// Tavelo N times (5 by default) in a fresh profile where the privacy policy has already been
// agreed to, and a bare Qt Quick window as often. The renderers (--renderers, comma-separated,
// all by default):
//   default   nothing set for Tavelo, which chooses for this display (the software renderer where
//             OpenGL would draw on the processor, as on this X server); the bare window is told
//             to draw with what Tavelo chose, so that the row compares like with like
//   opengl    both told to draw with OpenGL (QSG_RHI_BACKEND=opengl)
//   software  both told to draw with Qt Quick's software renderer (QT_QUICK_BACKEND=software)
// For every start it reports the time from starting the process to its first frame on the screen
// (the render loop's own log; a pass that drew nothing does not count), to Tavelo's "home page
// drawn" line (the first frame with the sections in it), the resident memory and CPU time 5 s
// after the first frame and the peak resident memory until then; then, for Tavelo, it turns the
// mouse wheel over the home page until the page and every strip of cards that passed under the
// pointer have reached their ends, and reads the resident memory again once the pictures have
// settled; then the medians. Each --fault is added to the service's fault table first, e.g.
// every cover a large picture:
//   --fault '{"path": "/img/*", "kind": "picture", "width": 5600, "height": 5600, "times": 0}'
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

struct Run {
    double windowMs = 0;
    double homeMs = 0; // 0 for the bare window
    qint64 rssKb = 0;
    qint64 peakKb = 0;
    double cpuMs = 0;
    qint64 scrolledKb = 0; // 0 for the bare window
    bool software = false; // Tavelo drew with the software renderer
};

// Turns the wheel over the middle of the home page, a notch at a time, until a run of notches
// draws nothing: a vertical wheel over a strip of cards moves the strip to its end and then
// the page, so every strip passes under the pointer and is scrolled through. False when the
// window is not found or the page never stops.
bool scrollHomePage(TaveloRun& process, XSession& x) {
    const QRect window = x.geometryOf(x.windowOf(process.pid()));
    if (window.isEmpty())
        return false;
    // Right of the rail and of the section titles, where the strips of cards are.
    const QPoint point(window.left() + window.width() * 3 / 5, window.top() + window.height() / 2);
    constexpr int stillNotches = 12;
    int still = 0;
    for (int notch = 0; notch < 3000 && process.running(); ++notch) {
        const int before = process.framesRendered();
        x.wheel(point, -1);
        waitMs(40);
        still = process.framesRendered() == before ? still + 1 : 0;
        if (still == stillNotches)
            return true;
    }
    return false;
}

// Whether a frame has reached the screen. Before its first frame the threaded render loop makes
// a pass that skips rendering, the window not being ready yet, and logs it as a frame like any
// other, all its phases zero: that pass put nothing on the screen.
bool frameShown(const QByteArray& output) {
    for (const QByteArray& line : output.split('\n')) {
        if ((line.contains("frame rendered in") || line.contains("Frame rendered with")) &&
            !line.contains("sync=0, render=0, swap=0"))
            return true;
    }
    return false;
}

template <class T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<Run> runOnce(const QString& program, bool tavelo, const char* rendererVariable,
                           const QString& display, XSession& x, const QStringList& serverEnvironment) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return std::nullopt;
    // The consent is given, as on every start but the first.
    const HostVersionBlock& version = hostVersionBlock();
    QSettings settings(profile.path() + QStringLiteral("/config/") + version.companyName + QLatin1Char('/') +
                           version.productName + QStringLiteral(".ini"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
    settings.sync();

    TaveloRun process;
    TaveloRun::Options options;
    options.program = program;
    options.display = display;
    options.profile = profile.path();
    options.environment = serverEnvironment;
    if (rendererVariable)
        options.environment << QString::fromLatin1(rendererVariable);
    options.probe = false;
    if (!process.start(options))
        return std::nullopt;
    Run run;
    QElapsedTimer wait;
    wait.start();
    while (!frameShown(process.output()) && process.running() && wait.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    if (!frameShown(process.output())) {
        std::fprintf(stderr, "no window; the program said:\n%s\n", process.output().right(4000).constData());
        return std::nullopt;
    }
    run.windowMs = process.elapsed();
    const qint64 windowAt = process.elapsed();
    if (tavelo) {
        if (!process.waitForOutput("home page drawn", 60000)) {
            std::fprintf(stderr, "no home page; the program said:\n%s\n",
                         process.output().right(4000).constData());
            return std::nullopt;
        }
        run.homeMs = process.elapsed();
        run.software = process.output().contains("drawing with the software renderer");
    }
    waitMs(int(std::max<qint64>(0, 5000 - (process.elapsed() - windowAt))));
    run.rssKb = statusKb(process.pid(), "VmRSS");
    run.peakKb = statusKb(process.pid(), "VmHWM");
    run.cpuMs = cpuMs(process.pid());
    if (tavelo) {
        if (!scrollHomePage(process, x)) {
            std::fprintf(stderr, "the home page did not scroll to its end\n");
            return std::nullopt;
        }
        // The pictures of the last strips arrive and are drawn.
        process.waitForQuiet(1000, 20000);
        run.scrolledKb = statusKb(process.pid(), "VmRSS");
    }
    process.process().terminate();
    if (!process.process().waitForFinished(5000))
        process.kill();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of starts of each."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Tavelo program."),
                                           QStringLiteral("path"), QStringLiteral(TAVELO_PROGRAM));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"), QStringLiteral("A fault for the service's table (JSON); repeatable."),
        QStringLiteral("json"));
    const QCommandLineOption renderers = renderersOption();
    parser.addOptions({runsOption, programOption, renderers, faultOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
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
    for (const QString& text : parser.values(faultOption)) {
        const QJsonObject answer =
            server.control("POST", QStringLiteral("faults"), QJsonDocument::fromJson(text.toUtf8()).object());
        if (!answer.value(QStringLiteral("ok")).toBool()) {
            std::fprintf(stderr, "fault refused: %s\n",
                         qPrintable(answer.value(QStringLiteral("error")).toString()));
            return 1;
        }
    }
    // One start to warm the service (its pictures are made on first request) and the disk; it
    // also tells which renderer Tavelo chooses when nothing is set.
    const std::optional<Run> warm =
        runOnce(parser.value(programOption), true, nullptr, display.name(), x, server.clientEnvironment());
    if (!warm) {
        std::fprintf(stderr, "the first start failed\n");
        return 1;
    }
    const char* const softwareVariable = "QT_QUICK_BACKEND=software";

    std::printf("%-11s %-8s %10s %10s %9s %9s %9s %12s   (medians of %d)\n", "renderer", "program",
                "window ms", "home ms", "RSS MiB", "peak MiB", "CPU ms", "scrolled MiB", runs);
    for (const BenchRenderer& renderer : *chosen) {
        // With nothing set, the bare window draws as Tavelo chose to.
        const bool chosenByTavelo = !renderer.variable;
        const char* bareVariable = chosenByTavelo && warm->software ? softwareVariable : renderer.variable;
        const QByteArray rowName = chosenByTavelo
                                       ? QByteArray(renderer.name) + (warm->software ? "/sw" : "/gl")
                                       : QByteArray(renderer.name);
        double taveloWindow = 0;
        for (const bool tavelo : {true, false}) {
            std::vector<double> window, home, cpu;
            std::vector<qint64> rss, peak, scrolled;
            for (int i = 0; i < runs; ++i) {
                const std::optional<Run> run = runOnce(
                    tavelo ? parser.value(programOption) : QStringLiteral(BARE_PROGRAM), tavelo,
                    tavelo ? renderer.variable : bareVariable, display.name(), x, server.clientEnvironment());
                if (!run) {
                    std::fprintf(stderr, "a start failed\n");
                    return 1;
                }
                window.push_back(run->windowMs);
                home.push_back(run->homeMs);
                rss.push_back(run->rssKb);
                peak.push_back(run->peakKb);
                cpu.push_back(run->cpuMs);
                scrolled.push_back(run->scrolledKb);
            }
            // The bare window has nothing to scroll.
            const QByteArray scrolledText =
                tavelo ? QByteArray::number(median(scrolled) / 1024.0, 'f', 1) : QByteArray("-");
            std::printf("%-11s %-8s %10.0f %10.0f %9.1f %9.1f %9.0f %12s\n", rowName.constData(),
                        tavelo ? "Tavelo" : "bare", median(window), median(home), median(rss) / 1024.0,
                        median(peak) / 1024.0, median(cpu), scrolledText.constData());
            if (tavelo)
                taveloWindow = median(window);
            else
                std::printf("%-11s Tavelo's first window ÷ the bare window's: %.2f×\n", rowName.constData(),
                            taveloWindow / std::max(1.0, median(window)));
            std::fflush(stdout);
        }
    }
    return 0;
}
