#include "store/PlayingDo.h"

#include "store/RealmFormError.h"

namespace {

QString required(const QVariantMap& map, const QString& key) {
    auto it = map.constFind(key);
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        throw RealmFormError(QStringLiteral("PlayingDo: missing \"%1\"").arg(key));
    return it->toString();
}

} // namespace

QVariantMap PlayingDo::toMap() const {
    QVariantMap map{{QStringLiteral("id"), id},
                    {QStringLiteral("ids"), ids},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("singer"), singer}};
    if (vip)
        map.insert(QStringLiteral("vip"), *vip);
    return map;
}

PlayingDo PlayingDo::fromMap(const QVariant& form) {
    if (form.typeId() != QMetaType::QVariantMap)
        throw RealmFormError(QStringLiteral("PlayingDo: not a map"));
    const QVariantMap map = form.toMap();
    PlayingDo record;
    record.id = required(map, QStringLiteral("id"));
    record.ids = required(map, QStringLiteral("ids"));
    record.name = required(map, QStringLiteral("name"));
    record.singer = required(map, QStringLiteral("singer"));
    const QVariant vip = map.value(QStringLiteral("vip"));
    if (vip.isValid() && !vip.isNull())
        record.vip = vip.toBool();
    return record;
}
