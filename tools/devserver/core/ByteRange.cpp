/*
 * Turns a Range header into one byte range of a file of known size. A malformed header, another
 * unit or several ranges gives the default Whole range. A well-formed range starting at or past
 * the end, a zero suffix or an empty file gives Unsatisfiable. Otherwise the end is clamped to the
 * last byte.
 */
#include "ByteRange.h"

#include <QByteArray>
#include <optional>

namespace {

std::optional<qint64> readNumber(QByteArrayView text) {
    // At most eighteen digits keeps value * 10 below the qint64 limit, so the loop needs no
    // overflow check; signs and spaces are refused.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

ByteRange ByteRange::fromHeader(QByteArrayView header, qint64 fileSize) {
    const QByteArray text = header.toByteArray().trimmed();
    if (!text.startsWith("bytes="))
        return {};
    const QByteArray rangeSet = text.mid(6).trimmed();
    if (rangeSet.contains(','))
        return {};
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0)
        return {};
    const QByteArray from = rangeSet.left(dash).trimmed();
    const QByteArray to = rangeSet.mid(dash + 1).trimmed();

    ByteRange range;
    if (from.isEmpty()) {
        const auto suffix = readNumber(to);
        if (!suffix)
            return {};
        // A zero suffix or an empty file leaves no byte to send.
        if (*suffix == 0 || fileSize == 0)
            return {Kind::Unsatisfiable, 0, -1};
        // With bytes=-500 on a 1200-byte file, first is 700 and last 1199; a suffix longer than
        // the file starts at 0.
        range.first = qMax<qint64>(0, fileSize - *suffix);
        range.last = fileSize - 1;
    } else {
        const auto first = readNumber(from);
        if (!first)
            return {};
        std::optional<qint64> last;
        if (!to.isEmpty()) {
            last = readNumber(to);
            // A reversed range such as 9-3 is treated as unreadable and ignored, not as
            // unsatisfiable.
            if (!last || *last < *first)
                return {};
        }
        if (*first >= fileSize)
            return {Kind::Unsatisfiable, 0, -1};
        range.first = *first;
        // An end past the file is clamped, so bytes=0-9999 on 1200 bytes gives 0-1199.
        range.last = last ? qMin(*last, fileSize - 1) : fileSize - 1;
    }
    range.kind = Kind::Partial;
    return range;
}
