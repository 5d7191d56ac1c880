// Measures, against a local stand-in service:
//   click-to-sound: from setList on a catalogue song to playerState "playing": the first click
//   (the engine's library loads on it, as in the program) and 20 more;
//   resident memory while 20 songs play one after another (each to its end).
// Run: bench_playback [--null-audio]
#include "DevServerProcess.h"

#include "account/SharedStore.h"
#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/SongProvider.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include "playback/ApiSongSource.h"
#include "playback/MediaSessionPublisher.h"
#include "playback/MpvLibrary.h"
#include "playback/MpvPlayer.h"
#include "playback/PlayService.h"
#include "playback/TaveloAudioHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What the requests reach, as the program's root registers it.
    kit::ServiceRegistry registry;
    const kit::ServiceRegistry::Installed installed(registry);
    registry.put(std::make_unique<kit::Navigator>(registry), QString(), true);
    registry.put(std::make_unique<SharedStore>(), QString(), true);
    registry.lazyPut<UserUtil>(
        [&registry] { return std::make_unique<UserUtil>(registry.get<kit::Navigator>()); }, QString(), true);
    if (app.arguments().contains(QStringLiteral("--null-audio")))
        qputenv("TAVELO_AO_NULL", "1");
    QTemporaryDir profile;
    qputenv("HOME", profile.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (profile.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (profile.path() + "/data").toUtf8());
    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    for (const QString& variable : server.clientEnvironment()) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        qputenv(variable.left(equals).toUtf8().constData(), variable.mid(equals + 1).toUtf8());
    }

    QList<SongBo> songs;
    // Ordinary songs only: the catalogue also has one without an address and one for members.
    for (int i = 1; songs.size() < 21 && i < 100; ++i) {
        const QJsonObject detail =
            server.call(QStringLiteral("/pcsong/getPath"), {{"id", QString::number(3000 + i)}});
        if (detail.value("path").toString().isEmpty() || detail.value("listingpay").toInt() == 1)
            continue;
        songs.append(SongBo::fromJson(detail));
    }

    TaveloAudioHandler handler;
    // Not started: the first song asked to play loads it, as in the program.
    MpvLibrary engine;
    PlayService::Dependencies deps;
    deps.makeEngine = [&engine] { return std::make_unique<MpvPlayer>(engine); };
    registerApi(registry, registry.get<UserUtil>());
    deps.songs = std::make_shared<ApiSongSource>(registry.get<SongProvider>(), registry.get<AlbumProvider>());
    PlayService service(deps);
    MediaSessionPublisher publisher(service, handler, QUrl());
    service.start();

    // Click-to-sound: a new list each time, a different song each time; the first run loads the
    // engine's library.
    QList<double> latencies;
    double first = 0;
    for (int run = 0; run < 21; ++run) {
        const SongBo& song = songs.at(run);
        QElapsedTimer clock;
        clock.start();
        service.setList(songs, song.id);
        if (!waitFor(
                [&] {
                    return service.currentSong()->id == song.id && service.currentSong()->path &&
                           service.playerState() == PlayerState::playing;
                },
                10000)) {
            std::fprintf(stderr, "run %d: no sound\n", run);
            return 1;
        }
        if (run == 0)
            first = double(clock.nsecsElapsed()) / 1e6;
        else
            latencies.append(double(clock.nsecsElapsed()) / 1e6);
        service.playOrPauseNow(); // pause, so that the next run starts from a resting player
        waitFor([&] { return service.playerState() == PlayerState::paused; }, 5000);
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = (latencies.at(9) + latencies.at(10)) / 2;
    const double p90 = latencies.at(17);
    std::printf("first click-to-sound (the engine loads): %.1f ms\n", first);
    std::printf("click-to-sound over 20 more runs: median %.1f ms, p90 %.1f ms, min %.1f ms, max %.1f ms\n",
                median, p90, latencies.first(), latencies.last());

    // 20 songs one after another, each to its end (the queue advances by itself).
    service.setList(songs, songs.first().id);
    const long startKb = residentKb();
    QList<long> samples;
    for (int i = 0; i < 20; ++i) {
        const QString id = songs.at(i).id;
        const QString next = songs.at(i + 1).id;
        if (!waitFor([&] { return service.currentSong()->id == next; }, 15000)) {
            std::fprintf(stderr, "song %s did not advance\n", qPrintable(id));
            return 1;
        }
        samples.append(residentKb());
    }
    std::printf("resident memory: %ld kB before, after songs 1/5/10/15/20: %ld %ld %ld %ld %ld kB\n", startKb,
                samples.at(0), samples.at(4), samples.at(9), samples.at(14), samples.at(19));
    return 0;
}
