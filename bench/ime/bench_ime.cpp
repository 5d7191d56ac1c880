// bench_ime: what one key press of the Mongolian layout costs.
//   BM_KeyPress     the 100 most frequent words of the word list typed letter by letter through
//                   the database-backed converter (append + conversion + database lookup);
//                   counters give the median, p99 and maximum of single key presses in µs.
//   BM_Suggestion   conversion alone of a few words, and the worst cases: twelve letters of two
//                   forms each (4,096 candidates) and 200 of them (kept at 4,096).
//   BM_PrefixQuery  the database's prefix query alone, for prefixes of one to five letters.
#include "ime/core/CharConvertor.h"
#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"
#include "ime/core/MenkDbSchema.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QStringList frequentWords(int count) {
    QStringList words;
    QFile file(QStringLiteral(TAVELO_IME_WORDS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    while (!file.atEnd() && words.size() < count) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        words.append(line.section(u' ', 0, 0));
    }
    return words;
}

// The built database, copied the way the application copies it.
ime::DbOther& database() {
    static QTemporaryDir dir;
    static ime::DbOther db;
    static const bool opened = [] {
        db.setSourcePath(QStringLiteral(TAVELO_IME_DB_FILE));
        db.setDatabasePath(dir.filePath(QStringLiteral("menk_ime.db")));
        return db.initNow();
    }();
    (void)opened;
    return db;
}

double percentile(std::vector<double>& samples, double p) {
    if (samples.empty())
        return 0;
    const auto k = std::size_t(p * double(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(k), samples.end());
    return samples[k];
}

void BM_KeyPress(benchmark::State& state) {
    const QStringList words = frequentWords(100);
    if (words.size() < 100 || !database().isOpen()) {
        state.SkipWithError("word list or database missing");
        return;
    }
    std::vector<double> micros;
    ime::DBMenkLayoutConverter converter(&database());
    for (auto _ : state) {
        for (const QString& word : words) {
            for (const QChar letter : word) {
                const QString key(letter);
                const auto start = std::chrono::steady_clock::now();
                converter.appendLayoutText(key);
                benchmark::DoNotOptimize(converter.suggestions().size());
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
            converter.backspaceLayoutText(true);
        }
    }
    const auto presses = double(micros.size());
    state.counters["presses"] = presses;
    state.counters["median_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.SetItemsProcessed(int64_t(presses));
}
BENCHMARK(BM_KeyPress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Suggestion(benchmark::State& state, QString word) {
    qsizetype count = 0;
    for (auto _ : state) {
        const auto result = ime::char_convertor::suggestion(word);
        count = result.candidates.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["candidates"] = double(count);
}
BENCHMARK_CAPTURE(BM_Suggestion, bayar, QStringLiteral("bayar"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Suggestion, jixiye, QStringLiteral("jixiye"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Suggestion, olaganbagator, QStringLiteral("olaganbagator"))
    ->Unit(benchmark::kMicrosecond);
// Every letter with two forms: initial i, ten medial t, final o.
BENCHMARK_CAPTURE(BM_Suggestion, worst12, QStringLiteral("itttttttttto"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Suggestion, worst200, QString(200, u't'))->Unit(benchmark::kMillisecond);

void BM_PrefixQuery(benchmark::State& state) {
    static const QStringList prefixes = {QStringLiteral("h"),  QStringLiteral("ba"), QStringLiteral("mongo"),
                                         QStringLiteral("a"),  QStringLiteral("sa"), QStringLiteral("hug"),
                                         QStringLiteral("ha"), QStringLiteral("bu"), QStringLiteral("bag"),
                                         QStringLiteral("ta")};
    // Typed letters as the converter holds them ("ng" as one letter), then in lookup form.
    const QString prefix = ime::MenkDbSchema::latinPrefix(
        ime::char_convertor::algorithmSuggestion(prefixes[state.range(0)]).text);
    const QString table = prefix.first(1);
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = database().wordsWithPrefix(table, prefix).size();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(prefixes[state.range(0)].toStdString());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PrefixQuery)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
