#include "api/HomeProvider.h"

QCoro::Task<std::optional<QList<HomeModule>>> HomeProvider::home() {
    return postModel(
        [](const QJsonObject& reply) { return parseList<HomeModule>(reply, HomeModule::fromJson); },
        QStringLiteral("/home/homelist"));
}
