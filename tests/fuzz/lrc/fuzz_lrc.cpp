// Arbitrary bytes, read as UTF-8 lyrics text from the service, into the LRC parser. Besides
// not crashing, it must keep its word: only lines that began with a readable time tag come
// out, in the order of the text, each with the text after its tag.

#include "playback/LrcService.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString lrc = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<LrcLineBo> lines = LrcService::parse(lrc);

    // Walk the text the way the parser promises to read it and match each timed line in turn.
    qsizetype next = 0;
    for (const QString& piece : lrc.split(QLatin1Char('\n'))) {
        if (!piece.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = piece.indexOf(QLatin1Char(']'));
        if (close < 0)
            continue;
        const auto time = LrcService::parseDuration(piece.mid(1, close - 1));
        if (!time)
            continue;
        if (next >= lines.size())
            __builtin_trap(); // a timed line was dropped
        const LrcLineBo& line = lines.at(next++);
        if (line.time != *time || line.text != piece.mid(close + 1))
            __builtin_trap(); // out of order, or time and text do not belong together
        // A line holds no line break: the text was split on them.
        if (line.text.contains(QLatin1Char('\n')))
            __builtin_trap();
    }
    if (next != lines.size())
        __builtin_trap(); // a line came from nowhere

    // The bounds on each field keep the arithmetic far from overflow: hours and minutes up to a
    // million and seconds up to 1e9 put any accepted tag well inside +-4e15 microseconds.
    for (const LrcLineBo& line : lines) {
        const qint64 us = line.time.count();
        if (us > 4'000'000'000'000'000LL || us < -4'000'000'000'000'000LL)
            __builtin_trap();
    }
    // The tag reader alone, on the whole text: the same bounds hold for anything it accepts.
    if (const auto time = LrcService::parseDuration(lrc)) {
        if (time->count() > 4'000'000'000'000'000LL || time->count() < -4'000'000'000'000'000LL)
            __builtin_trap();
    }
    return 0;
}
