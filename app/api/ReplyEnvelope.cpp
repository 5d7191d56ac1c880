#include "api/ReplyEnvelope.h"

#include "api/ApiErrors.h"
#include "api/bo/JsonRead.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// A decimal integer with an optional sign, and nothing else (no spaces, no hex, no fraction).
bool parseDecimal(const QString& text, int* code) {
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')))
        i = 1;
    if (i == text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text.at(j) < QLatin1Char('0') || text.at(j) > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *code = text.toInt(&ok, 10);
    return ok;
}

} // namespace

ReplyEnvelope ReplyEnvelope::read(const QByteArray& body, const Translate& translate) {
    if (body.isEmpty())
        throw Http200Error(translate(QStringLiteral("emptyBodyError")), -2);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonDecodeError(QStringLiteral("reply is not JSON: ") + parseError.errorString() +
                              QStringLiteral(" at offset ") + QString::number(parseError.offset));
    if (!document.isObject())
        throw JsonDecodeError(QStringLiteral("reply is not a JSON object"));

    ReplyEnvelope envelope;
    envelope.object = document.object();
    const QJsonValue errorCode = envelope.object.value(QLatin1String("errorCode"));
    // Only the text "0" is a success; the number 0 is not.
    if (errorCode.isString() && errorCode.toString() == QLatin1String("0")) {
        const QJsonValue mute = envelope.object.value(QLatin1String("logout_mute"));
        envelope.logoutMute = mute.isDouble() && mute.toDouble() == 1.0;
        return envelope;
    }

    const std::optional<QString> msg = JsonRead::optionalText(envelope.object, QLatin1String("msg"));
    int code = 0;
    if (!errorCode.isString() || !parseDecimal(errorCode.toString(), &code))
        JsonRead::fail(QLatin1String("errorCode"), "a decimal text", errorCode);
    throw Http200Error(msg ? *msg : translate(QStringLiteral("unknownError")), code);
}
