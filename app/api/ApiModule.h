#pragma once

#include <memory>

class ApiHttpClient;
class UserUtil;

namespace kit {
class ServiceRegistry;
}

// What the API room makes for a run: one HTTP client for the API host and the seven providers,
// every one of them speaking through that client and reading the signed-in user from `session`.
// The providers are permanent entries; `session` must outlive them.
void registerApi(kit::ServiceRegistry& registry, UserUtil& session);
// The same over a client the caller made (tests: a local fixture without TLS).
void registerApi(kit::ServiceRegistry& registry, UserUtil& session, std::shared_ptr<ApiHttpClient> http);
