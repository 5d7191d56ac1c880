#include "api/ApiErrors.h"

Http200Error::Http200Error(QString message, int code)
    : _message(std::move(message))
    , _code(code)
    , _what(toString().toUtf8()) {}

QString Http200Error::toString() const {
    return QStringLiteral("Server response error code: ") + QString::number(_code) +
           QStringLiteral(", message: ") + _message + QLatin1Char('}');
}

HttpNot200Error::HttpNot200Error(QString message, int code)
    : _message(std::move(message))
    , _code(code)
    , _what(toString().toUtf8()) {}

QString HttpNot200Error::toString() const {
    return QStringLiteral("Http error code: ") + QString::number(_code) + QStringLiteral(", message: ") +
           _message;
}

JsonDecodeError::JsonDecodeError(QString message)
    : _message(std::move(message))
    , _what(_message.toUtf8()) {}

JsonDecodeError JsonDecodeError::within(const QString& where) const {
    // Read outside-in: "list[3] > member "id": expected a text, found a number".
    return JsonDecodeError(where + QStringLiteral(" > ") + _message);
}
