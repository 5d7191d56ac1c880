#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The one byte range of a "Range: bytes=..." header that a file answer honours.
struct ByteRange {
    enum class Kind {
        Whole,        // no usable Range header: send the whole file with 200
        Partial,      // send [first, last] with 206
        Unsatisfiable // 416
    };

    Kind kind = Kind::Whole;
    qint64 first = 0;
    qint64 last = -1;

    qint64 length() const { return last - first + 1; }

    // Accepts "bytes=a-b", "bytes=a-" and "bytes=-n". A header that cannot be read, names
    // another unit or asks for several ranges is ignored (the whole file is sent), as HTTP
    // allows a server to do.
    static ByteRange fromHeader(QByteArrayView header, qint64 fileSize);
};
