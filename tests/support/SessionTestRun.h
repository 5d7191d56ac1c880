#pragma once

#include "account/SharedStore.h"
#include "account/UserUtil.h"
#include "base/Strings.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

namespace testsupport {

// What the settings gateway holds, as the root registers it. Its settings file is opened on
// first use, so tests still pick their organisation and profile first.
// `vault` keeps the token (none: the system's keychain).
inline void putSettings(kit::ServiceRegistry& registry, std::unique_ptr<TokenVault> vault = nullptr) {
    registry.put(std::make_unique<SharedStore>(std::move(vault)), QString(), true);
}

// The settings and the signed-in session as the root registers them; the session is made on first
// use: tests pick their settings (organisation, profile) before the session first reads them.
inline void putSession(kit::ServiceRegistry& registry, std::unique_ptr<TokenVault> vault = nullptr) {
    putSettings(registry, std::move(vault));
    registry.lazyPut<UserUtil>(
        [&registry] { return std::make_unique<UserUtil>(registry.get<kit::Navigator>()); }, QString(), true);
}

// The signed-in session and the texts' locale, as the whole program has them.
inline void putSessionAndLocale(kit::ServiceRegistry& registry, std::unique_ptr<TokenVault> vault = nullptr) {
    putSession(registry, std::move(vault));
    registry.put(StringsLocale::application(), QString(), true);
}

// The program's session.
inline UserUtil* session() {
    return &kit::ServiceRegistry::current().get<UserUtil>();
}

} // namespace testsupport
