#include "root/Pages.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/HomeProvider.h"
#include "api/SearchProvider.h"
#include "api/SingerProvider.h"
#include "api/SongProvider.h"
#include "api/UserProvider.h"
#include "playback/PlayService.h"
#include "screens/AlbumController.h"
#include "screens/AlbumsController.h"
#include "screens/HomeController.h"
#include "screens/JumpNavigation.h"
#include "screens/MeController.h"
#include "screens/NewSongsController.h"
#include "screens/ScanHelpController.h"
#include "screens/ScreenComponents.h"
#include "screens/SearchController.h"
#include "screens/SingerController.h"
#include "screens/SingersController.h"
#include "screens/UpdateCheck.h"
#include "screens/VipBuyListController.h"
#include "screens/VipSongController.h"
#include "shell/BaseController.h"
#include "shell/PrivacyConsent.h"
#include "shell/TaveloPage.h"

namespace {

using Registry = kit::ServiceRegistry;

kit::RoutePage route(const TaveloPage& page, bool framed = true) {
    kit::RoutePage entry;
    entry.path = page.path();
    entry.framed = framed;
    return entry;
}

QString idOf(const kit::RouteParameters& parameters) {
    return parameters.value(QStringLiteral("id"));
}

// The pages' controllers, each built from what the run registered.

std::unique_ptr<SearchController> search(Registry& r) {
    return std::make_unique<SearchController>(r.get<SearchProvider>(), r.get<JumpNavigation>(),
                                              r.get<PlayService>());
}

std::unique_ptr<MeController> me(Registry& r) {
    return std::make_unique<MeController>(r.get<UserProvider>(), r.get<AlbumProvider>(), r.get<UserUtil>());
}

std::unique_ptr<NewSongsController> newSongs(Registry& r) {
    return std::make_unique<NewSongsController>(r.get<SongProvider>(), r.get<PlayService>());
}

std::unique_ptr<VipSongController> vipSong(Registry& r, const QString& id) {
    return std::make_unique<VipSongController>(id, r.get<UserProvider>());
}

std::unique_ptr<VipBuyListController> vipBuyList(Registry& r) {
    return std::make_unique<VipBuyListController>(r.get<UserProvider>());
}

std::unique_ptr<SingersController> singers(Registry& r) {
    return std::make_unique<SingersController>(r.get<SingerProvider>());
}

std::unique_ptr<SingerController> singer(Registry& r, const QString& id) {
    return std::make_unique<SingerController>(id, r.get<SingerProvider>(), r.get<PlayService>());
}

std::unique_ptr<AlbumsController> albums(Registry& r, const QString& id) {
    return std::make_unique<AlbumsController>(id, r.get<AlbumProvider>());
}

std::unique_ptr<AlbumController> album(Registry& r, const QString& id) {
    return std::make_unique<AlbumController>(id, r.get<AlbumProvider>(), r.get<UserUtil>(),
                                             r.get<PlayService>());
}

// A page whose controller is registered without a tag.
template <class C>
kit::RoutePage untagged(const TaveloPage& page, ScreenComponent view, std::unique_ptr<C> (*make)(Registry&)) {
    kit::RoutePage entry = route(page);
    entry.component = screenComponent(view);
    entry.binding = [make](const kit::RouteParameters&) { BaseController::put(make(Registry::current())); };
    entry.controller = [](const kit::RouteParameters&) -> QObject* { return Registry::current().find<C>(); };
    return entry;
}

// A one-item page: its controller is made for the route's "id" and registered under it, so
// several such pages live side by side.
template <class C>
kit::RoutePage tagged(const TaveloPage& page, ScreenComponent view,
                      std::unique_ptr<C> (*make)(Registry&, const QString& id)) {
    kit::RoutePage entry = route(page);
    entry.component = screenComponent(view);
    entry.binding = [make](const kit::RouteParameters& parameters) {
        BaseController::put(make(Registry::current(), idOf(parameters)), idOf(parameters));
    };
    entry.controller = [](const kit::RouteParameters& parameters) -> QObject* {
        return Registry::current().find<C>(idOf(parameters));
    };
    return entry;
}

// The home page's controller follows links and checks for updates through what the root
// registered.
kit::RoutePage home() {
    kit::RoutePage entry = route(TaveloPage::tabHome);
    entry.component = screenComponent(ScreenComponent::Home);
    entry.binding = [](const kit::RouteParameters&) {
        Registry& registry = Registry::current();
        HomeController* home = BaseController::put(std::make_unique<HomeController>(
            registry.get<HomeProvider>(), registry.get<UserUtil>(), registry.get<JumpNavigation>(),
            registry.get<PrivacyConsent>(), registry.find<UpdateCheck>()));
        // The engine gets ready once start-up has drawn the home page, so that the first play
        // does not wait for it (earlier, the engine's library would hold the dynamic loader's
        // lock while the UI thread still loads plug-ins).
        PlayService* player = &registry.get<PlayService>();
        QObject::connect(home, &HomeController::sectionsDrawn, player, &PlayService::prepareEngine);
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return Registry::current().find<HomeController>();
    };
    return entry;
}

kit::RoutePage vip() {
    kit::RoutePage entry = route(TaveloPage::vip);
    entry.component = screenComponent(ScreenComponent::Vip);
    return entry;
}

kit::RoutePage scanHelp(const TaveloPage& page, bool withFrame) {
    kit::RoutePage entry = route(page, withFrame);
    entry.component = screenComponent(ScreenComponent::ScanHelp);
    entry.binding = [withFrame](const kit::RouteParameters&) {
        Registry::current().put(std::make_unique<ScanHelpController>(withFrame));
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return Registry::current().find<ScanHelpController>();
    };
    return entry;
}

} // namespace

std::vector<kit::RoutePage> pages() {
    return {
        home(),
        untagged(TaveloPage::tabSearch, ScreenComponent::Search, search),
        untagged(TaveloPage::tabMe, ScreenComponent::Me, me),
        untagged(TaveloPage::newSong, ScreenComponent::NewSongs, newSongs),
        vip(),
        tagged(TaveloPage::vipSong, ScreenComponent::VipSong, vipSong),
        untagged(TaveloPage::vipBuyList, ScreenComponent::VipBuyList, vipBuyList),
        untagged(TaveloPage::singers, ScreenComponent::Singers, singers),
        tagged(TaveloPage::singer, ScreenComponent::Singer, singer),
        tagged(TaveloPage::albums, ScreenComponent::Albums, albums),
        tagged(TaveloPage::album, ScreenComponent::Album, album),
        scanHelp(TaveloPage::scanHelp, true),
        scanHelp(TaveloPage::scanHelpNoTab, false),
    };
}
