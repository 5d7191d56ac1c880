#include "HostileBodies.h"

#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>
#include <memory>

#include <zlib.h>

namespace {

// What one call of a made body gives at most: the connection asks again as the client reads.
constexpr qsizetype pieceBytes = 64 * 1024;

// `input` as raw deflate data from a fresh compressor. With Z_FULL_FLUSH the piece ends on a
// byte boundary and refers to nothing before it, so such pieces can follow each other in one
// stream as often as needed; Z_FINISH ends the stream.
QByteArray deflateRaw(const QByteArray& input, int flush) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(input.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    z.avail_in = uInt(input.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, flush);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

quint32 crcOf(const QByteArray& bytes) {
    return quint32(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray littleEndian(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// A block of JSON whitespace: `noisy` bytes drawn from the four whitespace characters (about
// four to one once deflated), the rest spaces (about a thousand to one).
QByteArray whitespace(qsizetype size, qsizetype noisy) {
    static constexpr char kinds[] = {' ', '\n', '\t', '\r'};
    QByteArray block(size, ' ');
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < std::min(noisy, size); ++i)
        block[i] = kinds[random.bounded(4)];
    return block;
}

// A padding block that deflates at about `ratio` to one (0: as far as it goes).
QByteArray paddingBlock(qsizetype size, int ratio) {
    if (ratio <= 0)
        return whitespace(size, 0);
    qsizetype low = 0;
    qsizetype high = size;
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        const qsizetype sent = deflateRaw(whitespace(size, middle), Z_FULL_FLUSH).size();
        if (double(size) / double(std::max<qsizetype>(1, sent)) > ratio)
            low = middle + 1;
        else
            high = middle;
    }
    return whitespace(size, low);
}

// The pieces of a gzip body in the order they go out.
struct GzipPlan {
    QByteArray header;
    QByteArray block; // one padding block, deflated
    qint64 blockInflated = 0;
    quint32 blockCrc = 0;
    qint64 blocks = 0;  // how many; -1: without end
    QByteArray partial; // the padding's last, shorter block, deflated (may be empty)
    qint64 partialInflated = 0;
    quint32 partialCrc = 0;
    QByteArray tail; // the reply itself, ending the stream
    QByteArray trailer;

    qint64 length() const {
        return header.size() + blocks * block.size() + partial.size() + tail.size() + trailer.size();
    }
};

struct GzipCursor {
    GzipPlan plan;
    qint64 sentBlocks = 0;
    int stage = 0;
};

} // namespace

namespace HostileBodies {

HttpResponse endless(const Fault& fault) {
    static const QByteArray head = R"({"errorCode":"0","msg":"","list":[)";
    static const QByteArray item = R"({"id":"1","name":"endless"},)";
    QByteArray items;
    while (items.size() < pieceBytes)
        items += item;
    auto left = std::make_shared<qint64>(fault.bytes > 0 ? fault.bytes : -1);
    auto started = std::make_shared<bool>(false);
    HttpResponse response;
    response.contentType = "application/json; charset=utf-8";
    if (fault.bytes > 0 && fault.announce)
        response.streamLength = fault.bytes;
    response.stream = [left, started, items]() -> QByteArray {
        QByteArray piece = *started ? items : head + items;
        *started = true;
        if (*left >= 0) {
            piece.truncate(qsizetype(std::min<qint64>(piece.size(), *left)));
            *left -= piece.size();
        }
        return piece;
    };
    return response;
}

HttpResponse gzip(const QByteArray& plain, const QByteArray& contentType, const Fault& fault) {
    GzipPlan plan;
    plan.header = QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    constexpr qsizetype blockSize = 32 * 1024;
    const QByteArray block = paddingBlock(blockSize, fault.ratio);
    plan.block = deflateRaw(block, Z_FULL_FLUSH);
    plan.blockInflated = block.size();
    plan.blockCrc = crcOf(block);
    qint64 padding = fault.bytes > plain.size() ? fault.bytes - plain.size() : 0;
    plan.blocks = padding / blockSize;
    if (const qsizetype rest = qsizetype(padding % blockSize); rest > 0) {
        const QByteArray last = block.left(rest);
        plan.partial = deflateRaw(last, Z_FULL_FLUSH);
        plan.partialInflated = last.size();
        plan.partialCrc = crcOf(last);
    }
    plan.tail = deflateRaw(plain, Z_FINISH);
    // The check value covers everything inflated, in order: padding first, then the reply.
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 i = 0; i < plan.blocks; ++i)
        crc = crc32_combine(crc, plan.blockCrc, z_off_t(plan.blockInflated));
    if (!plan.partial.isEmpty())
        crc = crc32_combine(crc, plan.partialCrc, z_off_t(plan.partialInflated));
    crc = crc32_combine(crc, crcOf(plain), z_off_t(plain.size()));
    plan.trailer = littleEndian(quint32(crc)) + littleEndian(quint32(quint64(padding + plain.size())));

    HttpResponse response;
    response.contentType = contentType;
    response.setHeader("Content-Encoding", "gzip");
    response.streamLength = plan.length();
    auto cursor = std::make_shared<GzipCursor>();
    cursor->plan = std::move(plan);
    response.stream = [cursor]() -> QByteArray {
        GzipCursor& c = *cursor;
        switch (c.stage) {
        case 0:
            ++c.stage;
            return c.plan.header;
        case 1: {
            QByteArray piece;
            while (c.sentBlocks < c.plan.blocks && piece.size() < pieceBytes) {
                piece += c.plan.block;
                ++c.sentBlocks;
            }
            if (c.sentBlocks >= c.plan.blocks)
                ++c.stage;
            if (!piece.isEmpty())
                return piece;
            [[fallthrough]];
        }
        case 2:
            c.stage = 3;
            return c.plan.partial + c.plan.tail + c.plan.trailer;
        default:
            return {};
        }
    };
    return response;
}

QByteArray svg(const Fault& fault) {
    if (!fault.svg.isEmpty())
        return fault.svg.toUtf8();
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
           R"(<rect width="64" height="64" fill="#3a6ea5"/></svg>)";
}

void sendBigFrame(QWebSocket* socket, const Fault& fault) {
    const QString opening = QStringLiteral(R"({"type":0,"content":")");
    const QString closing = QStringLiteral(R"("})");
    const qint64 fill = std::max<qint64>(0, fault.bytes - opening.size() - closing.size());
    const QString text = opening + QString(qsizetype(fill), QLatin1Char('a')) + closing;
    const quint64 usual = socket->outgoingFrameSize();
    const quint64 frame = fault.frameBytes > 0 ? quint64(fault.frameBytes) : quint64(text.size());
    socket->setOutgoingFrameSize(std::min(frame, QWebSocket::maxOutgoingFrameSize()));
    socket->sendTextMessage(text);
    socket->setOutgoingFrameSize(usual);
}

} // namespace HostileBodies
