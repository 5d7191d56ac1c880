// One case of the hostile-service measurement: the client's code (the sign-in controller, the
// API client, the update download) against the stand-in service with one hostile fault, until
// the client gives up or the case's time is over. It prints one line:
//   CASE OUTCOME SECONDS PEAK_KIB
// The peak is the process's own high-water mark; `bench/hostile/measure` also watches it from
// outside, for a run that has to be stopped. Cases: login-frame, homelist-endless, gzip,
// download-endless.
#include "DevServerProcess.h"

#include "account/login/LoginController.h"
#include "api/ApiHttpClient.h"
#include "base/HostConfig.h"
#include "kit/ServiceRegistry.h"
#include "screens/UpdateController.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <qcorotask.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr qint64 mib = 1024 * 1024;

qint64 peakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 bytesIn(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

// Runs the event loop until `done` says so or `seconds` have passed; false on time-out.
template <class Done> bool runUntil(Done done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Without doors of its own, what the client tells the user goes to the log.
    kit::ServiceRegistry registry;
    kit::ServiceRegistry::Installed installed(registry);
    const QStringList arguments = application.arguments();
    const QString name = arguments.value(1);
    const int seconds = arguments.size() > 2 ? arguments.at(2).toInt() : 40;

    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "no stand-in service: %s\n", qPrintable(server.errorString()));
        return 2;
    }
    server.exportClientEnvironment();
    const auto fault = [&](const QJsonObject& f) {
        int status = 0;
        server.control("POST", QStringLiteral("faults"), f, &status);
        if (status != 200) {
            std::fprintf(stderr, "the stand-in service refused the fault\n");
            std::exit(2);
        }
    };

    QElapsedTimer clock;
    clock.start();
    QString outcome;
    if (name == QLatin1String("login-frame")) {
        fault({{"path", "/wss"}, {"kind", "bigFrame"}, {"bytes", double(64 * mib)}});
        LoginController controller(HostConfig::socketUrl(QStringLiteral("/wss")));
        controller.connect();
        const bool ended = runUntil(
            [&] {
                return controller.status() == BaseController::Status::Error ||
                       controller.value().size() > mib;
            },
            seconds);
        outcome = !ended                                                 ? QStringLiteral("still-waiting")
                  : controller.status() == BaseController::Status::Error ? QStringLiteral("refused")
                                                                         : QStringLiteral("taken-whole");
        controller.onClose();
    } else if (name == QLatin1String("homelist-endless") || name == QLatin1String("gzip")) {
        if (name == QLatin1String("gzip"))
            fault({{"path", "/home/homelist"}, {"kind", "gzip"}, {"bytes", 2e9}, {"ratio", 35}});
        else
            fault({{"path", "/home/homelist"}, {"kind", "endless"}});
        ApiHttpClient http;
        std::optional<HttpOutcome> result;
        auto post = [&]() -> QCoro::Task<> {
            result = co_await http.post(QStringLiteral("/home/homelist"), "{}");
        };
        QCoro::Task<> running = post();
        const bool ended = runUntil([&] { return result.has_value(); }, seconds);
        outcome = !ended
                      ? QStringLiteral("still-reading")
                      : QStringLiteral("failed:%1-bytes-kept:%2").arg(result->error).arg(result->body.size());
        outcome.replace(QLatin1Char(' '), QLatin1Char('-'));
    } else if (name == QLatin1String("download-endless")) {
        fault({{"path", "/download/*"}, {"kind", "endless"}});
        // Files stop growing at 1 GiB, so that a download without a ceiling cannot fill the disk.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(1024 * mib);
        setrlimit(RLIMIT_FSIZE, &limit);
        QTemporaryDir folder;
        {
            UpdateController controller(
                server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"), folder.path());
            bool done = false;
            QObject::connect(&controller, &UpdateController::done, [&] { done = true; });
            QCoro::Task<> running = controller.download();
            const bool ended = runUntil([&] { return done; }, seconds);
            outcome = QStringLiteral("%1-bytes-left:%2")
                          .arg(ended ? QStringLiteral("ended") : QStringLiteral("still-downloading"))
                          .arg(bytesIn(folder.path()));
        }
    } else {
        std::fprintf(stderr, "unknown case %s\n", qPrintable(name));
        return 2;
    }
    std::printf("%s %s %.1f %lld\n", qPrintable(name), qPrintable(outcome), clock.elapsed() / 1000.0,
                static_cast<long long>(peakKib()));
    std::fflush(stdout);
    return 0;
}
