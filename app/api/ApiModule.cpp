#include "api/ApiModule.h"

#include "api/AlbumProvider.h"
#include "api/ApiHttpClient.h"
#include "api/HomeProvider.h"
#include "api/SearchProvider.h"
#include "api/SingerProvider.h"
#include "api/SongProvider.h"
#include "api/UserProvider.h"
#include "api/VersionProvider.h"

#include "kit/ServiceRegistry.h"

namespace {

template <class P>
void put(kit::ServiceRegistry& registry, const std::shared_ptr<ApiHttpClient>& http, UserUtil& session) {
    registry.put<P>(std::make_unique<P>(http, session), QString(), true);
}

} // namespace

void registerApi(kit::ServiceRegistry& registry, UserUtil& session) {
    registerApi(registry, session, std::make_shared<ApiHttpClient>());
}

void registerApi(kit::ServiceRegistry& registry, UserUtil& session, std::shared_ptr<ApiHttpClient> http) {
    put<AlbumProvider>(registry, http, session);
    put<HomeProvider>(registry, http, session);
    put<SearchProvider>(registry, http, session);
    put<SingerProvider>(registry, http, session);
    put<SongProvider>(registry, http, session);
    put<UserProvider>(registry, http, session);
    put<VersionProvider>(registry, http, session);
}
