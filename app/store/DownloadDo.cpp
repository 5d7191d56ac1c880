#include "store/DownloadDo.h"

#include "store/RealmFormError.h"

namespace {

const QVariant& required(const QVariantMap& map, const QString& key) {
    auto it = map.constFind(key);
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        throw RealmFormError(QStringLiteral("DownloadDo: missing \"%1\"").arg(key));
    return *it;
}

} // namespace

QVariantMap DownloadDo::toMap() const {
    QVariantMap map{
        {QStringLiteral("id"), id},       {QStringLiteral("ids"), ids},
        {QStringLiteral("name"), name},   {QStringLiteral("singer"), singer},
        {QStringLiteral("path"), path},   {QStringLiteral("cover"), cover},
        {QStringLiteral("state"), state}, {QStringLiteral("create_time"), createTime},
    };
    if (lrc)
        map.insert(QStringLiteral("lrc"), *lrc);
    return map;
}

DownloadDo DownloadDo::fromMap(const QVariant& form) {
    if (form.typeId() != QMetaType::QVariantMap)
        throw RealmFormError(QStringLiteral("DownloadDo: not a map"));
    const QVariantMap map = form.toMap();
    DownloadDo record;
    record.id = required(map, QStringLiteral("id")).toString();
    record.ids = required(map, QStringLiteral("ids")).toString();
    record.name = required(map, QStringLiteral("name")).toString();
    record.singer = required(map, QStringLiteral("singer")).toString();
    record.path = required(map, QStringLiteral("path")).toString();
    record.cover = required(map, QStringLiteral("cover")).toString();
    const QVariant lrc = map.value(QStringLiteral("lrc"));
    if (lrc.isValid() && !lrc.isNull())
        record.lrc = lrc.toString();
    bool ok = false;
    record.state = required(map, QStringLiteral("state")).toInt(&ok);
    if (!ok)
        throw RealmFormError(QStringLiteral("DownloadDo: \"state\" is not a number"));
    const QVariant time = required(map, QStringLiteral("create_time"));
    if (time.typeId() == QMetaType::QDateTime) {
        record.createTime = time.toDateTime();
    } else {
        const qint64 ms = time.toLongLong(&ok);
        if (!ok)
            throw RealmFormError(QStringLiteral("DownloadDo: \"create_time\" is not a time"));
        record.createTime = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    return record;
}

QString DownloadDo::toString() const {
    return QStringLiteral(
               "_DownloadDo{id: %1, ids: %2, name: %3, singer: %4, path: %5, cover: %6, state: %7, "
               "createTime: %8}")
        .arg(id, ids, name, singer, path, cover, QString::number(state),
             createTime.toString(Qt::ISODateWithMs));
}
