#include "screens/ScreensModule.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/SongProvider.h"
#include "api/VersionProvider.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"
#include "screens/JumpNavigation.h"
#include "screens/Playing.h"
#include "screens/PlayingController.h"
#include "screens/ScreenComponents.h"
#include "screens/ShareDialog.h"
#include "screens/SongActions.h"
#include "screens/UpdateCheck.h"
#include "shell/FrameUtil.h"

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
    kit::Navigator& navigator = registry.get<kit::Navigator>();
    registry.put<UpdateCheck>(std::make_unique<UpdateCheck>(registry.get<VersionProvider>(), navigator),
                              QString(), true);
    ShareDoor* share = registry.put<ShareDoor>(
        std::make_unique<ShareDialog>(registry.get<SongProvider>(), navigator), QString(), true);
    // The playing page, opened from the playing bar's cover and from the rail's song picture.
    // Its controller is made as it opens, with the play service of that moment.
    Playing* playing = registry.put<Playing>(
        std::make_unique<Playing>(navigator,
                                  [&registry, &navigator, share] {
                                      return std::make_unique<PlayingController>(
                                          share, registry.get<AlbumProvider>(), registry.get<PlayService>(),
                                          navigator, registry.get<UserUtil>());
                                  }),
        QString(), true);
    registry.putUnowned<PlayingOpener>(*playing, QString(), true);
    if (auto* frame = registry.find<FrameUtil>())
        frame->setPlayingBar(screenComponent(ScreenComponent::PlayingBar));
    registerScreenLinks(registry);
}
