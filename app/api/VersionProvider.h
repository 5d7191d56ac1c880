/*
 * Declares the provider whose single call asks the service's version endpoint for an update.
 */
#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/VersionBo.h"

// The update check.
class VersionProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    QCoro::Task<std::optional<VersionBo>> checkUpdate();
};
