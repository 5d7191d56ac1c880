#include "screens/ScreensModule.h"

#include "account/UserUtil.h"
#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"
#include "screens/JumpNavigation.h"
#include "screens/SongActions.h"

void registerScreenLinks(kit::ServiceRegistry& registry) {
    registry.lazyPut<JumpNavigation>(
        [&registry] {
            return std::make_unique<JumpNavigation>(registry.get<PlayService>(), registry.get<UserUtil>());
        },
        QString(), true);
    registry.lazyPut<SongActions>(
        [&registry] { return std::make_unique<SongActions>(registry.get<PlayService>()); }, QString(), true);
}

void registerScreens(kit::ServiceRegistry& registry) {
    registerScreenLinks(registry);
}
