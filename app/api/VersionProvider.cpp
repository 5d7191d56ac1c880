/*
 * Asks the version endpoint for the latest release and decodes it with VersionBo::fromJson.
 */
#include "api/VersionProvider.h"

QCoro::Task<std::optional<VersionBo>> VersionProvider::checkUpdate() {
    return postModel(VersionBo::fromJson, QStringLiteral("/home/getVersion"));
}
