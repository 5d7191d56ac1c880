// Arbitrary Range headers against arbitrary file sizes: whatever is accepted must lie inside
// the file, and what is refused must be refused in the documented shape.

#include "ByteRange.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    // The first eight bytes give the file size: small files most of the time, since that is
    // where the edges are, and now and then anything up to 2^62.
    uint64_t raw = 0;
    std::memcpy(&raw, data, 8);
    const qint64 fileSize = (raw & 1) ? qint64((raw >> 1) & ((uint64_t(1) << 62) - 1))
                                      : qint64((raw >> 1) % 4096);
    const QByteArrayView header(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));

    const ByteRange range = ByteRange::fromHeader(header, fileSize);
    switch (range.kind) {
    case ByteRange::Kind::Partial:
        if (range.first < 0 || range.first > range.last || range.last >= fileSize || range.length() < 1
            || range.length() > fileSize)
            __builtin_trap();
        break;
    case ByteRange::Kind::Whole:
    case ByteRange::Kind::Unsatisfiable:
        if (range.first != 0 || range.last != -1)
            __builtin_trap();
        break;
    default:
        __builtin_trap();
    }
    // Only the bytes unit is understood.
    if (range.kind != ByteRange::Kind::Whole && !header.toByteArray().trimmed().startsWith("bytes="))
        __builtin_trap();
    return 0;
}
