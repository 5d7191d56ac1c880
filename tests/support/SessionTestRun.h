#pragma once

#include "account/UserUtil.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

namespace testsupport {

// The signed-in session as the root registers it, made on first use: tests pick their settings
// (organisation, profile) before the session first reads them.
inline void putSession(kit::ServiceRegistry& registry) {
    registry.lazyPut<UserUtil>(
        [&registry] { return std::make_unique<UserUtil>(registry.get<kit::Navigator>()); }, QString(), true);
}

// The program's session.
inline UserUtil* session() {
    return &kit::ServiceRegistry::current().get<UserUtil>();
}

} // namespace testsupport
