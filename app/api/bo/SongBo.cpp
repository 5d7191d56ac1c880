#include "api/bo/SongBo.h"

#include "api/bo/JsonRead.h"

SongBo SongBo::fromJson(const QJsonObject& json) {
    using namespace JsonRead;
    SongBo song;
    song.id = requiredText(json, QLatin1String("id"));
    song.ids = any(json, QLatin1String("ids"));
    song.name = requiredText(json, QLatin1String("name"));
    song.sn = requiredText(json, QLatin1String("sn"));
    song.vip = int2Bool(json.value(QLatin1String("vip")));
    song.photos = optionalText(json, QLatin1String("photos"));
    return song;
}

namespace {
QJsonValue orNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

OrderedJson SongBo::toJson() const {
    return OrderedJson{
        {QStringLiteral("id"), id},
        {QStringLiteral("ids"), ids},
        {QStringLiteral("name"), name},
        {QStringLiteral("sn"), sn},
        {QStringLiteral("vip"), vip ? QJsonValue(*vip) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("photos"), orNull(photos)},
    };
}

QString SongBo::idsText() const {
    return JsonRead::anyText(ids);
}

QString SongBo::toString() const {
    return QStringLiteral("SongBo{id: ") + id + QStringLiteral(", name: ") + name + QLatin1Char('}');
}
