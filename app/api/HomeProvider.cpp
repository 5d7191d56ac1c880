#include "api/HomeProvider.h"

QCoro::Task<std::optional<QList<HomeModule>>> HomeProvider::home(PostOptions options) {
    return postModel(
        [](const QJsonObject& reply) { return parseList<HomeModule>(reply, HomeModule::fromJson); },
        QStringLiteral("/home/homelist"), std::move(options));
}
