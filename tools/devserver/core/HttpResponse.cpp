#include "HttpResponse.h"

void HttpResponse::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

HttpResponse HttpResponse::json(const QJsonDocument& document, int status) {
    return jsonText(document.toJson(QJsonDocument::Compact), status);
}

HttpResponse HttpResponse::jsonText(const QByteArray& text, int status) {
    HttpResponse response;
    response.status = status;
    response.body = text;
    response.contentType = "application/json; charset=utf-8";
    return response;
}

HttpResponse HttpResponse::text(int status, const QString& message) {
    HttpResponse response;
    response.status = status;
    response.body = message.toUtf8() + '\n';
    response.contentType = "text/plain; charset=utf-8";
    return response;
}

HttpResponse HttpResponse::html(const QByteArray& page) {
    HttpResponse response;
    response.body = page;
    response.contentType = "text/html; charset=utf-8";
    return response;
}

HttpResponse HttpResponse::file(const QString& path, const QByteArray& contentType) {
    HttpResponse response;
    response.filePath = path;
    response.contentType = contentType;
    return response;
}

HttpResponse HttpResponse::dropped() {
    HttpResponse response;
    response.dropConnection = true;
    return response;
}

QByteArray HttpResponse::reasonPhrase(int status) {
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return status >= 200 && status < 300 ? "OK" : "Error";
    }
}
