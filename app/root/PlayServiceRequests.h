#pragma once

#include "screens/PlayRequests.h"

namespace kit {
class ServiceRegistry;
}

// The screens' play requests, answered by the registered play service (made on first use).
class PlayServiceRequests final : public PlayRequests {
public:
    explicit PlayServiceRequests(kit::ServiceRegistry& registry)
        : _registry(registry) {}

    void playSongId(const QString& songId) override;

private:
    kit::ServiceRegistry& _registry;
};
