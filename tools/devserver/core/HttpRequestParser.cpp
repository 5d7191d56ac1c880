#include "HttpRequestParser.h"

#include <QUrl>

namespace {

HttpRequestParser::Result failure(int status, const QString& message) {
    HttpRequestParser::Result result;
    result.status = HttpRequestParser::Status::Error;
    result.errorStatus = status;
    result.error = message;
    return result;
}

bool isToken(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

} // namespace

HttpRequestParser::Result HttpRequestParser::parse(QByteArrayView data) {
    // Tolerate the stray empty lines that some clients send between kept-alive requests.
    qsizetype start = 0;
    while (start + 1 < data.size() && data[start] == '\r' && data[start + 1] == '\n')
        start += 2;

    const qsizetype headEnd = data.indexOf("\r\n\r\n", start);
    if (headEnd < 0) {
        if (data.size() - start > maxHeadSize)
            return failure(431, QStringLiteral("request head too large"));
        return {};
    }
    if (headEnd - start > maxHeadSize)
        return failure(431, QStringLiteral("request head too large"));

    const QByteArray head = data.sliced(start, headEnd - start).toByteArray();
    const QList<QByteArray> lines = head.split('\n');
    Result result;
    HttpRequest& request = result.request;

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty())
        return failure(400, QStringLiteral("malformed request line"));
    request.method = requestLine[0];
    request.target = requestLine[1];
    const QByteArray& version = requestLine[2];
    if (version == "HTTP/1.1")
        request.versionMinor = 1;
    else if (version == "HTTP/1.0")
        request.versionMinor = 0;
    else
        return failure(505, QStringLiteral("unsupported HTTP version"));
    if (!request.target.startsWith('/'))
        return failure(400, QStringLiteral("request target must be a path"));

    const qsizetype queryStart = request.target.indexOf('?');
    const QByteArray rawPath = queryStart < 0 ? request.target : request.target.left(queryStart);
    request.path = QUrl::fromPercentEncoding(rawPath);
    if (queryStart >= 0)
        request.query = QUrlQuery(QString::fromUtf8(request.target.mid(queryStart + 1)));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon)))
            return failure(400, QStringLiteral("malformed header line"));
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    if (!request.header("Transfer-Encoding").isEmpty())
        return failure(501, QStringLiteral("chunked request bodies are not accepted; send Content-Length"));

    qsizetype bodySize = 0;
    const QByteArray lengthText = request.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        const qlonglong length = lengthText.toLongLong(&ok);
        if (!ok || length < 0)
            return failure(400, QStringLiteral("malformed Content-Length"));
        if (length > maxBodySize)
            return failure(413, QStringLiteral("request body too large"));
        bodySize = static_cast<qsizetype>(length);
    }

    result.headSize = headEnd + 4;
    if (data.size() < result.headSize + bodySize)
        return result; // Incomplete, with the head read: the caller may answer "100 Continue"
    request.body = data.sliced(result.headSize, bodySize).toByteArray();
    result.totalSize = result.headSize + bodySize;
    result.status = Status::Complete;
    return result;
}
