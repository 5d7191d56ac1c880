/*
 * Posts a singer id or a filter text to the singer endpoints; the detail reply is decoded whole by
 * SingerDetailBo::fromJson, and the list reply goes through parseList, one SingerBo per element.
 */
#include "api/SingerProvider.h"

QCoro::Task<std::optional<SingerDetailBo>> SingerProvider::singer(QString singerId) {
    return postModel(SingerDetailBo::fromJson, QStringLiteral("/psinger/getSongList"),
                     {.body = OrderedJson{{QStringLiteral("id"), singerId}}});
}

QCoro::Task<std::optional<QList<SingerBo>>> SingerProvider::singers(QString filter) {
    return postModel([](const QJsonObject& reply) { return parseList<SingerBo>(reply, SingerBo::fromJson); },
                     QStringLiteral("/psinger/getlist"),
                     {.body = OrderedJson{{QStringLiteral("str"), filter}}});
}
