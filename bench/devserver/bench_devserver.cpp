// Measures tavelo-devserver as a separate process, the way the demo and the tests run it.
//   bench_devserver [--requests N]
// Prints one line per figure. Traffic goes to loopback only, in bounded loops.

#include "DevServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

qint64 procKiB(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void report(const char* name, double value, const char* unit) {
    std::printf("%-48s %12.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

double startSeconds(DevServerProcess& server, const QString& folder, bool full) {
    QElapsedTimer timer;
    timer.start();
    if (!server.start({}, folder, full, 600'000)) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(server.errorString()));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e9;
}

QNetworkRequest apiRequest(const DevServerProcess& server, const QString& path) {
    QNetworkRequest request(QUrl(server.baseUrl() + path));
    request.setSslConfiguration(server.sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    return request;
}

void waitAll(const QList<QNetworkReply*>& replies) {
    QEventLoop loop;
    int left = int(replies.size());
    for (QNetworkReply* reply : replies) {
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            if (--left == 0)
                loop.quit();
        });
    }
    QTimer::singleShot(300'000, &loop, &QEventLoop::quit);
    if (left > 0)
        loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int requests = 2000;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--requests")); i > 0 && i + 1 < args.size())
        requests = qBound(10, args[i + 1].toInt(), 20'000);

    QTemporaryDir fullState;
    QTemporaryDir quickState;
    {
        DevServerProcess cold;
        report("cold start, demo catalogue (encodes 13 tunes)", startSeconds(cold, fullState.path(), true),
               "s");
        report("  peak memory of that start", procKiB(cold.pid(), "VmHWM:") / 1024.0, "MiB");
    }
    {
        DevServerProcess quick;
        report("cold start, --quick-tunes", startSeconds(quick, quickState.path(), false), "s");
    }
    DevServerProcess server;
    report("warm start, demo catalogue", startSeconds(server, fullState.path(), true), "s");
    report("  memory after warm start", procKiB(server.pid(), "VmRSS:") / 1024.0, "MiB");

    QNetworkAccessManager network;
    const QByteArray body = QJsonDocument(QJsonObject{{"id", "3001"},
                                                      {"deviceid", "bench"},
                                                      {"platform", "windows"},
                                                      {"appversion", "1.0.11"}})
                                .toJson(QJsonDocument::Compact);

    // One request at a time over a kept-alive connection: what a page load feels.
    QList<double> latencies;
    for (int i = 0; i < qMin(requests, 1000); ++i) {
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = network.post(apiRequest(server, QStringLiteral("/pcsong/getPath")), body);
        waitAll({reply});
        latencies << timer.nsecsElapsed() / 1e6;
        reply->deleteLater();
    }
    std::sort(latencies.begin(), latencies.end());
    report("song detail, sequential, median", latencies[latencies.size() / 2], "ms");
    report("song detail, sequential, 99th percentile", latencies[latencies.size() * 99 / 100], "ms");

    // Many at once: Qt opens up to six connections to one host.
    for (const QString& path : {QStringLiteral("/pcsong/getPath"), QStringLiteral("/home/homelist")}) {
        QElapsedTimer timer;
        timer.start();
        QList<QNetworkReply*> replies;
        for (int i = 0; i < requests; ++i)
            replies << network.post(apiRequest(server, path), body);
        waitAll(replies);
        int failed = 0;
        for (QNetworkReply* reply : replies) {
            failed += reply->error() != QNetworkReply::NoError;
            reply->deleteLater();
        }
        const QByteArray label = (path + QStringLiteral(", 6 connections")).toUtf8();
        report(label.constData(), requests / (timer.nsecsElapsed() / 1e9), "requests/s");
        if (failed)
            report("  failed", failed, "requests");
    }

    // Whole files, one after another.
    {
        QElapsedTimer timer;
        timer.start();
        qint64 bytes = 0;
        for (int i = 0; i < 10; ++i) {
            QNetworkReply* reply =
                network.get(apiRequest(server, QStringLiteral("/download/Tavelo-Setup-1.0.12.exe")));
            QObject::connect(reply, &QNetworkReply::readyRead, reply,
                             [reply, &bytes] { bytes += reply->readAll().size(); });
            waitAll({reply});
            reply->deleteLater();
        }
        report("installer download (6 MiB), throughput", bytes / (timer.nsecsElapsed() / 1e9) / (1 << 20),
               "MiB/s");
    }

    // What a player does on every seek: ask for the rest of the file, read a little, hang up.
    {
        QElapsedTimer timer;
        timer.start();
        const int seeks = qMin(requests, 500);
        for (int i = 0; i < seeks; ++i) {
            QNetworkRequest request = apiRequest(server, QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"));
            request.setRawHeader("Range", "bytes=" + QByteArray::number((i * 7919) % 6'000'000) + "-");
            QNetworkReply* reply = network.get(request);
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->abort(); });
            waitAll({reply});
            reply->deleteLater();
        }
        report("range request, abort after first piece", seeks / (timer.nsecsElapsed() / 1e9), "requests/s");
    }
    int status = 0;
    server.control("GET", QStringLiteral("status"), {}, &status);
    report("  server still answering after aborts", status == 200 ? 1 : 0, "(1 = yes)");
    report("  server memory after the load", procKiB(server.pid(), "VmRSS:") / 1024.0, "MiB");
    report("  server peak memory", procKiB(server.pid(), "VmHWM:") / 1024.0, "MiB");
    return 0;
}
