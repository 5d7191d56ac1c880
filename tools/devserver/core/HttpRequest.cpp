#include "HttpRequest.h"

QByteArray HttpRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpRequest::hasHeaderToken(QByteArrayView name, QByteArrayView token) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& part : value.split(',')) {
            if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool HttpRequest::wantsKeepAlive() const {
    if (hasHeaderToken("Connection", "close"))
        return false;
    if (versionMinor == 0)
        return hasHeaderToken("Connection", "keep-alive");
    return true;
}

bool HttpRequest::isWebSocketUpgrade() const {
    return method == "GET" && hasHeaderToken("Upgrade", "websocket") &&
           hasHeaderToken("Connection", "upgrade");
}
