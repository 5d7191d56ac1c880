/*
 * Decodes a login socket message: a required integral "type" and an untyped "content".
 */
#include "api/bo/LoginTcpBo.h"

#include "api/bo/JsonRead.h"

LoginTcpBo LoginTcpBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    LoginTcpBo message;
    // A fractional type is truncated: 2.7 reads as 2.
    message.type = requiredInt(json, QLatin1String("type"));
    message.content = any(json, QLatin1String("content"));
    return message;
}
