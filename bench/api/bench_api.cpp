// Decoding a reply of 10,000 songs: the whole way from the body bytes (JSON parse, envelope,
// element decoders) and the two halves on their own. Besides time, each benchmark reports
// the bytes and the number of blocks allocated per decode, counted at malloc.
//
//   bench_api --benchmark_filter=SongList

#include "api/BaseApiProvider.h"
#include "api/ReplyEnvelope.h"
#include "api/bo/SongBo.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include <malloc.h>

// Every allocation of the process goes through these while the program runs; they forward to
// glibc's own and count what was asked for.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocatedBytes{0};
std::atomic<std::uint64_t> allocatedBlocks{0};

void count(size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocatedBytes.fetch_add(size, std::memory_order_relaxed);
        allocatedBlocks.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace

extern "C" {
void* malloc(size_t size) {
    count(size);
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* pointer, size_t size) {
    count(size);
    return __libc_realloc(pointer, size);
}
}

namespace {

// A reply as the service writes it: Menk-coded names, numeric ids, cover addresses, vip flags.
QByteArray songListReply(int songs) {
    QByteArray body = R"({"errorCode":"0","msg":"success","list":[)";
    const QString name = QStringLiteral("\ue266\ue2fa\ue30c\ue26c\ue2b5 \ue315\ue276\ue317\ue276\ue2e8");
    const QString singer = QStringLiteral("\ue2c1\ue26d\ue30c\ue2a3");
    for (int i = 0; i < songs; ++i) {
        if (i > 0)
            body += ',';
        OrderedJson song{
            {QStringLiteral("id"), QString::number(3000 + i)},
            {QStringLiteral("ids"), 3000 + i},
            {QStringLiteral("name"), name + QString::number(i)},
            {QStringLiteral("sn"), singer},
            {QStringLiteral("vip"), i % 7 == 0 ? 1 : 0},
            {QStringLiteral("photos"),
             QStringLiteral("https://static.tavelo.example/img/album/%1.jpg").arg(1000 + i % 40)},
        };
        body += song.toJson();
    }
    body += "]}";
    return body;
}

QString identity(const QString& key) {
    return key;
}

class Allocations {
public:
    Allocations() {
        allocatedBytes = 0;
        allocatedBlocks = 0;
    }
    void start() { counting = true; }
    void stop() { counting = false; }
    void report(benchmark::State& state) {
        const double iterations = double(state.iterations());
        state.counters["bytes_per_decode"] = double(allocatedBytes.load()) / iterations;
        state.counters["blocks_per_decode"] = double(allocatedBlocks.load()) / iterations;
    }
};

void SongListFromBytes(benchmark::State& state) {
    const QByteArray body = songListReply(int(state.range(0)));
    Allocations allocations;
    for (auto _ : state) {
        allocations.start();
        const ReplyEnvelope envelope = ReplyEnvelope::read(body, identity);
        QList<SongBo> songs = BaseApiProvider::parseList<SongBo>(envelope.object, SongBo::fromJson);
        allocations.stop();
        benchmark::DoNotOptimize(songs);
        if (songs.size() != state.range(0))
            state.SkipWithError("wrong number of songs");
    }
    allocations.report(state);
    state.counters["reply_bytes"] = double(body.size());
}

// The same decode, but everything the previous decode freed is handed back to the system
// (outside the timing) before the next one starts, so this decode has to fault fresh pages in:
// the cost of decoding into memory the process has not used yet, as a first long list does.
void SongListFromBytesColdMemory(benchmark::State& state) {
    const QByteArray body = songListReply(int(state.range(0)));
    Allocations allocations;
    for (auto _ : state) {
        {
            allocations.start();
            const ReplyEnvelope envelope = ReplyEnvelope::read(body, identity);
            QList<SongBo> songs = BaseApiProvider::parseList<SongBo>(envelope.object, SongBo::fromJson);
            allocations.stop();
            benchmark::DoNotOptimize(songs);
            state.PauseTiming();
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    allocations.report(state);
}

void SongListParseOnly(benchmark::State& state) {
    const QByteArray body = songListReply(int(state.range(0)));
    Allocations allocations;
    for (auto _ : state) {
        allocations.start();
        QJsonDocument document = QJsonDocument::fromJson(body);
        allocations.stop();
        benchmark::DoNotOptimize(document);
    }
    allocations.report(state);
}

void SongListDecodeOnly(benchmark::State& state) {
    const QJsonObject reply = QJsonDocument::fromJson(songListReply(int(state.range(0)))).object();
    Allocations allocations;
    for (auto _ : state) {
        allocations.start();
        QList<SongBo> songs = BaseApiProvider::parseList<SongBo>(reply, SongBo::fromJson);
        allocations.stop();
        benchmark::DoNotOptimize(songs);
    }
    allocations.report(state);
}

} // namespace

BENCHMARK(SongListFromBytes)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SongListFromBytesColdMemory)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SongListParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SongListDecodeOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
