#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/HomeModule.h"

// The home page's sections.
class HomeProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    QCoro::Task<std::optional<QList<HomeModule>>> home();
};
