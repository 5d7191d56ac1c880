#include "api/bo/UserBo.h"

#include "api/bo/JsonRead.h"

UserBo UserBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    UserBo user;
    user.id = requiredText(json, QLatin1String("id"));
    user.name = requiredText(json, QLatin1String("name"));
    user.photos = requiredText(json, QLatin1String("photos"));
    user.sex = optionalText(json, QLatin1String("sex"));
    user.vip = optionalInt(json, QLatin1String("vip"));
    user.homedown = optionalText(json, QLatin1String("homedown"));
    user.membertime = optionalText(json, QLatin1String("membertime"));
    user.songcount = optionalText(json, QLatin1String("songcount"));
    return user;
}

namespace {
QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

OrderedJson UserBo::toJson() const {
    return OrderedJson{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("photos"), photos},
        {QStringLiteral("sex"), orNull(sex)},
        {QStringLiteral("vip"), vip ? QJsonValue(*vip) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("homedown"), orNull(homedown)},
        {QStringLiteral("membertime"), orNull(membertime)},
        {QStringLiteral("songcount"), orNull(songcount)},
    };
}
