// bench_albumlist [--sizes 50,500,5000] [--runs N] [--scroll-seconds S] [--program PATH]
//                 [--renderers LIST]
//
// The album page with long song lists, in the real program: on a private X server, against the
// stand-in service, whose albums are made to hold each size of --sizes in turn (its "catalogue"
// control). The home page shows only album sections (banners, songs and singers left out), so
// its first card is an album, and the page is at rest before the click. For each start (N, 3 by
// default, each in a fresh profile where the privacy policy is agreed to) it clicks that card
// through XTEST and reports:
//   drawn ms     from the click to the program's line "album page drawn", which it writes with
//                the first frame that shows the album's songs ("-" for a program without it)
//   settled ms   from the click to the last frame before a second in which the window drew
//                nothing and the program used under 5 % of a processor: the page built, its
//                songs' answer decoded and the pictures in view faded in
//   RSS +MiB     resident memory then, less what it was just before the click
//   peak +MiB    the peak resident memory until then, less the same
//   frames/s     frames drawn while the mouse wheel turns over the list for S seconds (3 by
//                default), a notch every 8 ms; the turning reverses when the list stops moving
//                (at its end)
//   CPU %        the process's CPU time over those seconds
// then the medians. Where the card is on the screen is found once, with the scene probe on;
// the measured starts run without it. The renderer is Qt Quick's software renderer unless
// --renderers says otherwise (default, opengl, software: see bench/common/Renderers.h).
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "HostVersion.h"
#include "ProcessFigures.h"
#include "Renderers.h"
#include "XSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

const QString albumPath = QStringLiteral("/PcAlbumSong/getSongList");
// What the program writes with its first frame that shows the album's songs.
constexpr char drawnLine[] = "album page drawn with";
// The page has settled once a second passes without a frame and with less than 5 % of a
// processor's time used.
constexpr qint64 quietMs = 1000;
constexpr double restingCpuMs = 50;

struct Figures {
    double drawnMs = -1; // -1: the program does not say
    double settledMs = 0;
    double rssGrowthKb = 0;
    double peakGrowthKb = 0;
    double framesPerSecond = 0;
    double cpuPercent = 0;
};

template <class T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Counts the frames the render loop reports as its lines come in, reading each line once.
class FrameCounter {
public:
    explicit FrameCounter(const TaveloRun& run)
        : _run(run) {}

    int frames() {
        const QByteArray& output = _run.output();
        const qsizetype end = output.lastIndexOf('\n');
        if (end >= _read) {
            const QByteArrayView fresh(output.constData() + _read, end - _read);
            // The threaded and basic loops say "frame rendered in", the software one "Frame rendered with".
            _frames += int(fresh.count("frame rendered in") + fresh.count("Frame rendered with"));
            _read = end + 1;
        }
        return _frames;
    }

private:
    const TaveloRun& _run;
    qsizetype _read = 0;
    int _frames = 0;
};

void turnEventLoop() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QThread::usleep(500);
}

struct Bench {
    QString program;
    QString display;
    XSession& x;
    DevServerProcess& server;
    BenchRenderer renderer;
    int scrollSeconds = 3;

    bool start(TaveloRun& run, QTemporaryDir& profile, bool probe) {
        // The consent is given, as on every start but the first.
        const HostVersionBlock& version = hostVersionBlock();
        QSettings settings(profile.path() + QStringLiteral("/config/") + version.companyName +
                               QLatin1Char('/') + version.productName + QStringLiteral(".ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
        settings.sync();
        TaveloRun::Options options;
        options.program = program;
        options.display = display;
        options.profile = profile.path();
        options.environment = server.clientEnvironment();
        if (renderer.variable)
            options.environment << QString::fromLatin1(renderer.variable);
        options.probe = probe;
        if (!run.start(options) || !run.waitForOutput("home page drawn", 60000)) {
            std::fprintf(stderr, "no home page; the program said:\n%s\n",
                         run.output().right(4000).constData());
            return false;
        }
        // The covers of the home page arrive and fade in.
        run.waitForQuiet(1500, 20000);
        return true;
    }

    // Whether the service's log holds a request for `path`.
    bool asked(const QString& path) {
        for (const QJsonValue& entry :
             server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray()) {
            if (entry.toObject().value(QStringLiteral("path")).toString() == path)
                return true;
        }
        return false;
    }

    void close(TaveloRun& run) {
        x.requestClose(x.windowOf(run.pid()));
        if (!run.process().waitForFinished(5000))
            run.kill();
    }

    // Where the first album card is, with the scene probe on.
    std::optional<QPoint> locateCard() {
        QTemporaryDir profile;
        TaveloRun run;
        if (!start(run, profile, true))
            return std::nullopt;
        const std::optional<QRect> card = run.waitForItem(QStringLiteral("gridCell"), 10000, QSize(60, 60));
        close(run);
        if (!card)
            std::fprintf(stderr, "no album card on the home page\n");
        return card ? std::optional<QPoint>(QPoint(card->center().x(), card->top() + 30)) : std::nullopt;
    }

    std::optional<Figures> measure(QPoint card) {
        QTemporaryDir profile;
        TaveloRun run;
        if (!start(run, profile, false))
            return std::nullopt;
        const QRect window = x.geometryOf(x.windowOf(run.pid()));
        server.control("DELETE", QStringLiteral("log"));
        FrameCounter counter(run);
        const qint64 rssBefore = statusKb(run.pid(), "VmRSS");
        const qint64 peakBefore = statusKb(run.pid(), "VmHWM");
        Figures figures;

        // Click, then watch the frames until the window has drawn nothing for a second in
        // which the program was at rest too: a program busy building the page draws nothing
        // either.
        QElapsedTimer clock;
        int frames = counter.frames();
        std::deque<std::pair<qint64, double>> cpuSamples; // (ms since the click, CPU ms)
        clock.start();
        x.click(card);
        qint64 lastFrame = -1;
        bool opened = false;
        const qsizetype outputAtClick = run.output().size();
        while (true) {
            const qint64 now = clock.elapsed();
            if (now > 60000 || !run.running()) {
                std::fprintf(stderr, "the album page did not settle\n");
                return std::nullopt;
            }
            turnEventLoop();
            if (counter.frames() != frames) {
                frames = counter.frames();
                lastFrame = clock.elapsed();
            }
            if (figures.drawnMs < 0 && run.output().indexOf(drawnLine, outputAtClick) >= 0)
                figures.drawnMs = double(clock.elapsed());
            if (cpuSamples.empty() || now - cpuSamples.back().first >= 50) {
                cpuSamples.emplace_back(now, cpuMs(run.pid()));
                // The service keeps the latest requests only: the pictures soon push the
                // album's out.
                if (!opened)
                    opened = asked(albumPath);
            }
            while (cpuSamples.size() > 1 && now - cpuSamples[1].first >= quietMs)
                cpuSamples.pop_front();
            const bool drewNothing = now - std::max<qint64>(lastFrame, 0) >= quietMs;
            const bool rested = now - cpuSamples.front().first >= quietMs &&
                                cpuSamples.back().second - cpuSamples.front().second < restingCpuMs;
            if (drewNothing && rested)
                break;
        }
        if (lastFrame < 0 || !opened) {
            std::fprintf(stderr, "the click opened no album page (%s)\n",
                         opened ? "it drew nothing" : "the service was not asked for it");
            return std::nullopt;
        }
        figures.settledMs = double(lastFrame);
        figures.rssGrowthKb = double(statusKb(run.pid(), "VmRSS") - rssBefore);
        figures.peakGrowthKb = double(statusKb(run.pid(), "VmHWM") - peakBefore);

        // The wheel over the middle of the page, where the list is.
        const QPoint over(window.left() + window.width() / 2, window.top() + window.height() / 2);
        const double cpuBefore = cpuMs(run.pid());
        frames = counter.frames();
        const int framesBefore = frames;
        int direction = -1; // towards the user: the list moves towards its end
        int still = 0;
        clock.restart();
        while (clock.elapsed() < scrollSeconds * 1000) {
            x.wheel(over, direction);
            const qint64 notch = clock.elapsed();
            while (clock.elapsed() - notch < 8)
                turnEventLoop();
            const int now = counter.frames();
            still = now == frames ? still + 1 : 0;
            frames = now;
            if (still == 12) {
                direction = -direction;
                still = 0;
            }
        }
        const double seconds = clock.elapsed() / 1000.0;
        figures.framesPerSecond = (counter.frames() - framesBefore) / seconds;
        figures.cpuPercent = (cpuMs(run.pid()) - cpuBefore) / seconds / 10.0;
        close(run);
        return figures;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizesOption(QStringLiteral("sizes"),
                                         QStringLiteral("Songs in the album, each in turn."),
                                         QStringLiteral("list"), QStringLiteral("50,500,5000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Starts for each size."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption scrollOption(QStringLiteral("scroll-seconds"),
                                          QStringLiteral("How long the wheel turns."), QStringLiteral("s"),
                                          QStringLiteral("3"));
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Tavelo program."),
                                           QStringLiteral("path"), QStringLiteral(TAVELO_PROGRAM));
    const QCommandLineOption renderers = renderersOption();
    parser.addOptions({sizesOption, runsOption, scrollOption, programOption, renderers});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const std::optional<std::vector<BenchRenderer>> chosen =
        renderersNamed(parser.isSet(renderers) ? parser.value(renderers) : QStringLiteral("software"));
    if (!chosen)
        return 1;
    QList<int> sizes;
    for (const QString& size : parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool number = false;
        sizes << size.trimmed().toInt(&number);
        if (!number || sizes.last() < 1) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(size));
            return 1;
        }
    }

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
    // Album sections only: banners (1), songs (4) and singers (2) left out.
    server.control("POST", QStringLiteral("home"), {{QStringLiteral("hiddenTypes"), QJsonArray{1, 2, 4}}});

    std::printf("%-9s %6s %9s %11s %9s %10s %9s %7s   (medians of %d)\n", "renderer", "songs", "drawn ms",
                "settled ms", "RSS +MiB", "peak +MiB", "frames/s", "CPU %", runs);
    for (const BenchRenderer& renderer : *chosen) {
        Bench bench{parser.value(programOption),
                    display.name(),
                    x,
                    server,
                    renderer,
                    std::max(1, parser.value(scrollOption).toInt())};
        const std::optional<QPoint> card = bench.locateCard();
        if (!card)
            return 1;
        for (const int size : sizes) {
            const QJsonObject set =
                server.control("POST", QStringLiteral("catalogue"), {{QStringLiteral("albumSongs"), size}});
            if (!set.value(QStringLiteral("ok")).toBool()) {
                std::fprintf(stderr, "the service refused %d songs: %s\n", size,
                             qPrintable(set.value(QStringLiteral("error")).toString()));
                return 1;
            }
            std::vector<double> drawn, settled, rss, peak, fps, cpu;
            for (int i = 0; i < runs; ++i) {
                const std::optional<Figures> figures = bench.measure(*card);
                if (!figures)
                    return 1;
                drawn.push_back(figures->drawnMs);
                settled.push_back(figures->settledMs);
                rss.push_back(figures->rssGrowthKb);
                peak.push_back(figures->peakGrowthKb);
                fps.push_back(figures->framesPerSecond);
                cpu.push_back(figures->cpuPercent);
            }
            // A program that does not say when it drew the songs has no "drawn" figure.
            const QByteArray drawnText =
                median(drawn) < 0 ? QByteArray("-") : QByteArray::number(median(drawn), 'f', 0);
            std::printf("%-9s %6d %9s %11.0f %9.1f %10.1f %9.1f %7.0f\n", renderer.name, size,
                        drawnText.constData(), median(settled), median(rss) / 1024.0, median(peak) / 1024.0,
                        median(fps), median(cpu));
            std::fflush(stdout);
        }
    }
    return 0;
}
