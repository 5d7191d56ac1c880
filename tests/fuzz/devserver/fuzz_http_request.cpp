// Arbitrary bytes into the request parser, as a connection receives them: in chunks of any
// size, parsing the buffer after each one and consuming every complete request. However the
// bytes are split, the same requests must come out and the same failure must end the stream,
// and what the parser reports must agree with the bytes it was given.

#include "HttpRequestParser.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

struct Outcome {
    QList<HttpRequest> requests;
    int errorStatus = 0;
};

bool sameRequest(const HttpRequest& a, const HttpRequest& b) {
    return a.method == b.method && a.target == b.target && a.path == b.path
        && a.versionMinor == b.versionMinor && a.headers == b.headers && a.body == b.body
        && a.query.query(QUrl::FullyEncoded) == b.query.query(QUrl::FullyEncoded);
}

// Parses and consumes what `buffer` holds; returns false once the stream has failed.
bool drain(QByteArray& buffer, Outcome& outcome) {
    for (;;) {
        const HttpRequestParser::Result result = HttpRequestParser::parse(buffer);
        switch (result.status) {
        case HttpRequestParser::Status::Incomplete:
            if (result.headSize < 0 || result.headSize > buffer.size() || result.totalSize != 0)
                __builtin_trap();
            return true;
        case HttpRequestParser::Status::Error:
            if (result.error.isEmpty())
                __builtin_trap();
            switch (result.errorStatus) {
            case 400: case 413: case 431: case 501: case 505: break;
            default: __builtin_trap();
            }
            outcome.errorStatus = result.errorStatus;
            return false;
        case HttpRequestParser::Status::Complete: {
            const HttpRequest& request = result.request;
            if (result.headSize < 4 || result.totalSize < result.headSize || result.totalSize > buffer.size())
                __builtin_trap();
            if (request.body.size() != result.totalSize - result.headSize
                || buffer.mid(result.headSize, request.body.size()) != request.body)
                __builtin_trap();
            if (request.body.size() > HttpRequestParser::maxBodySize)
                __builtin_trap();
            if (request.method.isEmpty() || !request.target.startsWith('/'))
                __builtin_trap();
            if (request.versionMinor != 0 && request.versionMinor != 1)
                __builtin_trap();
            // The head ends with the blank line it was found by.
            if (buffer.mid(result.headSize - 4, 4) != "\r\n\r\n")
                __builtin_trap();
            outcome.requests.append(request);
            buffer.remove(0, result.totalSize);
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte seeds the chunk sizes; the rest is the stream.
    uint32_t state = 0x9e3779b9u ^ (uint32_t(data[0]) * 0x01000193u);
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    Outcome whole;
    QByteArray buffer = stream;
    drain(buffer, whole);

    Outcome chunked;
    buffer.clear();
    qsizetype at = 0;
    while (at < stream.size()) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const qsizetype chunk = qMin<qsizetype>(1 + qsizetype(state % 64), stream.size() - at);
        buffer.append(stream.mid(at, chunk));
        at += chunk;
        if (!drain(buffer, chunked))
            break;
    }

    if (whole.errorStatus != chunked.errorStatus || whole.requests.size() != chunked.requests.size())
        __builtin_trap();
    for (qsizetype i = 0; i < whole.requests.size(); ++i) {
        if (!sameRequest(whole.requests.at(i), chunked.requests.at(i)))
            __builtin_trap();
    }
    return 0;
}
