// tavelo-devserver: the stand-in music service for the demo, the tests and the benchmarks.

#include "DevServer.h"
#include "Log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

QString defaultStateFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/tavelo-devserver");
}

void printLine(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavelo-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The stand-in Tavelo music service: HTTPS API, login socket, "
                       "pictures, audio and web pages on one loopback port."));
    parser.addHelpOption();
    const QCommandLineOption stateOption(QStringLiteral("state"),
                                         QStringLiteral("State folder (certificates, media, "
                                                        "accounts). Default: %1.")
                                             .arg(defaultStateFolder()),
                                         QStringLiteral("dir"), defaultStateFolder());
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one."),
                                        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption bindOption(QStringLiteral("bind"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption quickOption(
        QStringLiteral("quick-tunes"),
        QStringLiteral("Give every song the short test tune (fast first start)."));
    const QCommandLineOption autoLoginOption(
        QStringLiteral("auto-login"), QStringLiteral("Scan and confirm every login code after this many ms."),
        QStringLiteral("ms"));
    const QCommandLineOption autoLoginUserOption(QStringLiteral("auto-login-user"),
                                                 QStringLiteral("Demo user who signs in automatically."),
                                                 QStringLiteral("id"));
    const QCommandLineOption versionTypeOption(
        QStringLiteral("version-type"), QStringLiteral("Update answer: 0 none, 1 optional, 2 required."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption versionWebOption(
        QStringLiteral("version-web"),
        QStringLiteral("Update address: installer, dmg, page, a path on this server or an address."),
        QStringLiteral("web"));
    const QCommandLineOption versionTextOption(QStringLiteral("version-text"),
                                               QStringLiteral("Release notes sent with the update answer."),
                                               QStringLiteral("text"));
    const QCommandLineOption adminTokenOption(QStringLiteral("admin-token"),
                                              QStringLiteral("Control API token (random when not given)."),
                                              QStringLiteral("token"));
    parser.addOptions({stateOption, portOption, bindOption, quickOption, autoLoginOption, autoLoginUserOption,
                       versionTypeOption, versionWebOption, versionTextOption, adminTokenOption});
    parser.process(app);

    DevServerOptions options;
    options.stateFolder = parser.value(stateOption);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "tavelo-devserver: --port needs a number from 0 to 65535\n");
        return 2;
    }
    options.port = quint16(port);
    if (!options.address.setAddress(parser.value(bindOption))) {
        std::fprintf(stderr, "tavelo-devserver: --bind needs an IP address\n");
        return 2;
    }
    options.quickTunes = parser.isSet(quickOption);
    if (parser.isSet(autoLoginOption)) {
        options.autoLoginMs = parser.value(autoLoginOption).toInt(&ok);
        if (!ok || options.autoLoginMs < 0) {
            std::fprintf(stderr, "tavelo-devserver: --auto-login needs a delay in milliseconds\n");
            return 2;
        }
    }
    options.autoLoginUser = parser.value(autoLoginUserOption);
    options.version.type = parser.value(versionTypeOption).toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "tavelo-devserver: --version-type needs 0, 1 or 2\n");
        return 2;
    }
    options.version.web = parser.value(versionWebOption);
    options.version.hasText = parser.isSet(versionTextOption);
    options.version.text = parser.value(versionTextOption);
    options.adminToken = parser.value(adminTokenOption);
    if (!options.adminToken.isEmpty() && options.adminToken.size() < 16) {
        std::fprintf(stderr, "tavelo-devserver: --admin-token must have at least 16 characters\n");
        return 2;
    }

    DevServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "tavelo-devserver: %s\n", qPrintable(error));
        return 1;
    }

    // SIGTERM and SIGINT end the event loop, so sockets close and files are flushed.
    if (::pipe(signalPipe) == 0) {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    }

    printLine(QStringLiteral("listening %1").arg(server.hostPort()));
    printLine(QStringLiteral("ca %1").arg(server.caPath()));
    printLine(QStringLiteral("admin-token %1").arg(server.adminToken()));
    qCInfo(lcDevServer) << "state folder" << server.options().stateFolder;
    return app.exec();
}
