// bench_sound [--starts N] [--later N] [--settle MS] [--program PATH]
//
// From a click on a song card to its first sound on a sound server. A private pulseaudio with a
// null sink, a private X server and the stand-in service are started once; then Tavelo is
// started N times (10 by default) in a fresh profile where the privacy policy is agreed to, and
// --settle ms (1000) after its home page is drawn a song card is clicked where a user would
// click it. The sink's monitor is read all along; the time to the first sample of the new song
// is the figure. Then, --later times (2) per start, the playing bar's button pauses the song,
// and once the sink is silent the other of the first two cards is clicked: a later click.
// Any sound between such a click and the new song's first sound that stops again before it is
// a blip (the old song heard again), reported with its length and level.
// Medians and 90th percentiles of each kind of click. A first start with the scene probe on
// finds where the cards and the button are (and warms the service's files); the measured starts
// draw without it.
// Run it under a session bus (dbus-run-session) to include the desktop media session.
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "HostVersion.h"
#include "ProcessFigures.h"
#include "SoundSink.h"
#include "XSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using Clock = SoundSink::Clock;

// Where to click, relative to the window's top left corner.
struct Places {
    QPoint cards[2];
    QPoint playPause;
};

struct Click {
    Clock::time_point at; // the button's release
    double ms = -1;       // to the new song's first sound; -1: none within the limit
    int blips = 0;
    double blipMs = 0; // the longest
    int blipPeak = 0;  // the loudest
};

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, std::size_t(std::ceil(share * double(values.size())) - 1));
    return values[share == 0.5 ? (values.size() - 1) / 2 : at];
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Clicks at `point` and waits for the new song: the first stretch of sound after the click that
// lasts at least 150 ms. Shorter stretches before it are blips.
Click clickAndListen(XSession& x, SoundSink& sink, QPoint point) {
    Click result;
    x.click(point);
    const Clock::time_point clicked = Clock::now();
    result.at = clicked;
    const std::chrono::milliseconds song(150);
    while (Clock::now() - clicked < std::chrono::seconds(15)) {
        waitMs(20);
        for (const SoundSink::Sound& sound : sink.soundsSince(clicked)) {
            if (sound.end - sound.begin >= song) {
                result.ms = msBetween(clicked, std::max(sound.begin, clicked));
                return result;
            }
        }
    }
    return result;
}

// The blips of a click that found its song: stretches that began after the click and ended
// before the song's own.
void countBlips(SoundSink& sink, Click& click) {
    if (click.ms < 0)
        return;
    const Clock::time_point clicked = click.at;
    const Clock::time_point songAt = clicked + std::chrono::microseconds(qint64(click.ms * 1000));
    for (const SoundSink::Sound& sound : sink.soundsSince(clicked)) {
        if (sound.begin < songAt && sound.end < songAt) {
            ++click.blips;
            click.blipMs =
                std::max(click.blipMs, msBetween(sound.begin, sound.end) + 1000.0 / SoundSink::rate);
            click.blipPeak = std::max(click.blipPeak, sound.peak);
        }
    }
}

std::optional<Places> findPlaces(TaveloRun& run, XSession& x) {
    const QRect window = x.geometryOf(x.windowOf(run.pid()));
    Places places;
    for (int i = 0; i < 2; ++i) {
        const std::optional<QRect> card =
            run.waitForItem(QStringLiteral("songCard"), 20000, QSize(90, 80), i);
        if (!card || window.isEmpty())
            return std::nullopt;
        // On the cover, as a user does.
        places.cards[i] = QPoint(card->center().x(), card->top() + 35) - window.topLeft();
    }
    const std::optional<QRect> button = run.waitForItem(QStringLiteral("playPauseButton"), 10000);
    if (!button)
        return std::nullopt;
    places.playPause = button->center() - window.topLeft();
    return places;
}

bool startTavelo(TaveloRun& run, QTemporaryDir& profile, const QString& program, const QString& display,
                 const QStringList& environment, bool probe) {
    const HostVersionBlock& version = hostVersionBlock();
    QSettings settings(profile.path() + QStringLiteral("/config/") + version.companyName + QLatin1Char('/') +
                           version.productName + QStringLiteral(".ini"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
    settings.sync();
    TaveloRun::Options options;
    options.program = program;
    options.display = display;
    options.profile = profile.path();
    options.environment = environment;
    options.probe = probe;
    if (!run.start(options) || !run.waitForOutput("home page drawn", 60000)) {
        std::fprintf(stderr, "no home page; the program said:\n%s\n", run.output().right(4000).constData());
        return false;
    }
    return true;
}

void stopTavelo(TaveloRun& run, XSession& x) {
    x.requestClose(x.windowOf(run.pid()));
    if (!run.process().waitForFinished(5000))
        run.kill();
}

void report(const char* name, const std::vector<Click>& clicks) {
    std::vector<double> ms;
    int missed = 0, blips = 0;
    double blipMs = 0;
    int blipPeak = 0;
    for (const Click& click : clicks) {
        if (click.ms < 0) {
            ++missed;
            continue;
        }
        ms.push_back(click.ms);
        blips += click.blips;
        blipMs = std::max(blipMs, click.blipMs);
        blipPeak = std::max(blipPeak, click.blipPeak);
    }
    std::printf("%-13s %6zu %10.0f %10.0f %10.0f %10.0f %7d %7d %9.1f %9.3f\n", name, ms.size(),
                percentile(ms, 0.5), percentile(ms, 0.9),
                ms.empty() ? NAN : *std::min_element(ms.begin(), ms.end()),
                ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()), missed, blips, blipMs,
                blipPeak / 32767.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption startsOption(QStringLiteral("starts"), QStringLiteral("Starts of the program."),
                                          QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption laterOption(QStringLiteral("later"), QStringLiteral("Later clicks per start."),
                                         QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("Wait after the home page is drawn, ms."),
                                          QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Tavelo program."),
                                           QStringLiteral("path"), QStringLiteral(TAVELO_PROGRAM));
    parser.addOptions({startsOption, laterOption, settleOption, programOption});
    parser.process(app);
    const int starts = std::max(1, parser.value(startsOption).toInt());
    const int later = std::max(0, parser.value(laterOption).toInt());
    const int settle = std::max(0, parser.value(settleOption).toInt());
    const QString program = parser.value(programOption);

    SoundSink sink;
    if (!sink.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(sink.errorString()));
        return 1;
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
    QStringList environment = server.clientEnvironment();
    environment << sink.clientVariable();

    // Where to click; and each song the measured starts will play, fetched once.
    Places places;
    {
        QTemporaryDir profile;
        TaveloRun run;
        if (!startTavelo(run, profile, program, display.name(), environment, true))
            return 1;
        const std::optional<Places> found = findPlaces(run, x);
        if (!found) {
            std::fprintf(stderr, "no song cards or no play button on the home page\n");
            return 1;
        }
        places = *found;
        const QPoint origin = x.geometryOf(x.windowOf(run.pid())).topLeft();
        for (int card = 0; card < 2; ++card) {
            if (clickAndListen(x, sink, origin + places.cards[card]).ms < 0) {
                std::fprintf(stderr, "the song of card %d was never heard; the program said:\n%s\n", card,
                             run.output().right(3000).constData());
                return 1;
            }
        }
        stopTavelo(run, x);
    }

    std::vector<Click> first, later_;
    for (int start = 0; start < starts; ++start) {
        QTemporaryDir profile;
        TaveloRun run;
        if (!startTavelo(run, profile, program, display.name(), environment, false))
            return 1;
        waitMs(settle);
        const QPoint origin = x.geometryOf(x.windowOf(run.pid())).topLeft();
        Click click = clickAndListen(x, sink, origin + places.cards[0]);
        countBlips(sink, click);
        first.push_back(click);
        for (int i = 0; i < later && click.ms >= 0; ++i) {
            waitMs(1000);
            x.click(origin + places.playPause);
            for (int wait = 0; wait < 250 && !sink.silentFor(300); ++wait)
                waitMs(20);
            if (!sink.silentFor(300)) {
                std::fprintf(stderr, "the song did not pause\n");
                return 1;
            }
            click = clickAndListen(x, sink, origin + places.cards[(i + 1) % 2]);
            countBlips(sink, click);
            later_.push_back(click);
        }
        stopTavelo(run, x);
        std::fprintf(stderr, "start %d of %d: first click %.0f ms\n", start + 1, starts, first.back().ms);
    }
    std::printf("%-13s %6s %10s %10s %10s %10s %7s %7s %9s %9s\n", "click", "heard", "median ms", "p90 ms",
                "min ms", "max ms", "missed", "blips", "blip ms", "blip peak");
    report("first", first);
    report("later", later_);
    std::printf("(click released -> first sample of the new song on the null sink's monitor; "
                "a later click follows a pause)\n");
    return 0;
}
