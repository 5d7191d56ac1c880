#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/HomeModule.h"

// The home page's sections.
class HomeProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    // With `options.throwError` a failure is thrown to the caller instead of shown.
    QCoro::Task<std::optional<QList<HomeModule>>> home(PostOptions options = {});
};
