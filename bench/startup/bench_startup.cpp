// bench_startup [--runs N] [--program PATH] [--fault JSON]... [--settle MS]
//
// Starts the stand-in service once, then starts Tavelo N times (10 by default), each time in
// a fresh profile where the privacy policy has already been agreed to, offscreen with the
// software renderer. For every run it reports the time from starting the process to the
// application's "home page drawn" line (the first frame with the sections in it), the
// resident memory at that moment and one second later (the pictures have arrived by then),
// the peak resident memory of the run, and finally the medians. Each --fault is added to the
// service's fault table first, e.g. every cover a large picture:
//   --fault '{"path": "/img/*", "kind": "picture", "width": 5600, "height": 5600, "times": 0}'
#include "DevServerProcess.h"
#include "HostVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Run {
    double startMs = 0;
    qint64 rssAtFrameKb = 0;
    qint64 rssSettledKb = 0;
    qint64 peakKb = 0;
};

// A line of the process's status in KiB: "VmRSS" now, "VmHWM" the peak so far.
qint64 statusKb(qint64 pid, const QByteArray& name = "VmRSS") {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

qint64 residentKb(qint64 pid) {
    return statusKb(pid);
}

template <class T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<Run> runOnce(const QString& program, const QStringList& serverEnvironment, int settleMs) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return std::nullopt;
    const QString home = profile.path() + QStringLiteral("/home");
    const QString config = profile.path() + QStringLiteral("/config");
    for (const QString& dir :
         {home, config, profile.path() + QStringLiteral("/data"), profile.path() + QStringLiteral("/cache"),
          profile.path() + QStringLiteral("/runtime")})
        QDir().mkpath(dir);
    QFile::setPermissions(profile.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The consent is given, as on every start but the first.
    const HostVersionBlock& version = hostVersionBlock();
    QSettings settings(config + QLatin1Char('/') + version.companyName + QLatin1Char('/') +
                           version.productName + QStringLiteral(".ini"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
    settings.sync();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : serverEnvironment) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), profile.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), profile.path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("*.debug=false\ntavelo.screens.debug=true"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return std::nullopt;

    std::optional<Run> run;
    QByteArray errors;
    while (!run && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        errors += process.readAllStandardError();
        if (errors.contains("home page drawn")) {
            Run r;
            r.startMs = clock.nsecsElapsed() / 1e6;
            r.rssAtFrameKb = residentKb(process.processId());
            run = r;
        }
    }
    if (run) {
        QThread::msleep(1000);
        run->rssSettledKb = residentKb(process.processId());
        QThread::msleep(std::max(0, settleMs - 1000));
        run->peakKb = statusKb(process.processId(), "VmHWM");
    } else {
        std::fprintf(stderr, "no home page; the program said:\n%s\n", errors.constData());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of starts."),
                                        QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The Tavelo program."),
                                           QStringLiteral("path"), QStringLiteral(TAVELO_PROGRAM));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"), QStringLiteral("A fault for the service's table (JSON); repeatable."),
        QStringLiteral("json"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("How long after the first frame the peak is read."),
                                          QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions({runsOption, programOption, faultOption, settleOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int settleMs = std::max(1000, parser.value(settleOption).toInt());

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
    // One start to warm the service (its pictures are made on first request) and the disk.
    runOnce(parser.value(programOption), server.clientEnvironment(), settleMs);

    std::vector<double> times;
    std::vector<qint64> rssFrame;
    std::vector<qint64> rssSettled;
    std::vector<qint64> peaks;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run =
            runOnce(parser.value(programOption), server.clientEnvironment(), settleMs);
        if (!run) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf("run %2d: %7.1f ms to the drawn home page, RSS %6lld KiB then, %6lld KiB 1 s later, "
                    "peak %6lld KiB\n",
                    i + 1, run->startMs, static_cast<long long>(run->rssAtFrameKb),
                    static_cast<long long>(run->rssSettledKb), static_cast<long long>(run->peakKb));
        std::fflush(stdout);
        times.push_back(run->startMs);
        rssFrame.push_back(run->rssAtFrameKb);
        rssSettled.push_back(run->rssSettledKb);
        peaks.push_back(run->peakKb);
    }
    std::printf("median of %d: %.1f ms; RSS %lld KiB at the frame, %lld KiB 1 s later; peak %lld KiB\n", runs,
                median(times), static_cast<long long>(median(rssFrame)),
                static_cast<long long>(median(rssSettled)), static_cast<long long>(median(peaks)));
    return 0;
}
