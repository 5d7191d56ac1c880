#include "api/ReplyDecoders.h"

#include "api/bo/JsonRead.h"

namespace ReplyDecoders {

QString emptyText(const QJsonObject&) {
    return QString();
}

QString albumNum(const QJsonObject& reply) {
    const QJsonValue num = reply.value(QLatin1String("num"));
    // An album id of "null" or "true" would name no album: only a text or a number is an id.
    if (!num.isString() && !num.isDouble())
        JsonRead::fail(QLatin1String("num"), "a text or a number", num);
    return JsonRead::anyText(num);
}

bool isLike(const QJsonObject& reply) {
    return JsonRead::anyText(reply.value(QLatin1String("isLike"))) == QLatin1String("1");
}

QString shareLink(const QJsonObject& reply) {
    return JsonRead::requiredText(reply, QLatin1String("link"));
}

UserBo userInfo(const QJsonObject& reply) {
    return JsonRead::object(reply, QLatin1String("user"), UserBo::fromJson);
}

} // namespace ReplyDecoders
