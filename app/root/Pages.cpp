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

QUrl screen(const char* name) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/%1.qml").arg(QLatin1String(name)));
}

kit::RoutePage route(const TaveloPage& page, bool framed = true) {
    kit::RoutePage entry;
    entry.path = page.path();
    entry.framed = framed;
    return entry;
}

QString idOf(const kit::RouteParameters& parameters) {
    return parameters.value(QStringLiteral("id"));
}

// A page whose controller is registered without a tag; `make` builds it from the run's services.
template <class C>
kit::RoutePage untagged(const TaveloPage& page, const char* view, std::unique_ptr<C> (*make)(Registry&)) {
    kit::RoutePage entry = route(page);
    entry.component = screen(view);
    entry.binding = [make](const kit::RouteParameters&) { BaseController::put(make(Registry::current())); };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::current().find<C>();
    };
    return entry;
}

// A one-item page: its controller is made for the route's "id" and registered under it, so
// several such pages live side by side.
template <class C>
kit::RoutePage tagged(const TaveloPage& page, const char* view,
                      std::unique_ptr<C> (*make)(Registry&, const QString& id)) {
    kit::RoutePage entry = route(page);
    entry.component = screen(view);
    entry.binding = [make](const kit::RouteParameters& parameters) {
        BaseController::put(make(Registry::current(), idOf(parameters)), idOf(parameters));
    };
    entry.controller = [](const kit::RouteParameters& parameters) -> QObject* {
        return kit::ServiceRegistry::current().find<C>(idOf(parameters));
    };
    return entry;
}

// The home page's controller follows links and checks for updates through what the root
// registered.
kit::RoutePage home() {
    kit::RoutePage entry = route(TaveloPage::tabHome);
    entry.component = screen("Home");
    entry.binding = [](const kit::RouteParameters&) {
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        HomeController* home = BaseController::put(std::make_unique<HomeController>(
            registry.get<HomeProvider>(), registry.get<UserUtil>(), registry.get<JumpNavigation>(),
            registry.get<PrivacyConsent>(), registry.find<UpdateCheck>()));
        // A song restored from the last run gets its engine once start-up has drawn the home
        // page (earlier, the engine's library would hold the dynamic loader's lock while the UI
        // thread still loads plug-ins); a run with nothing queued loads it on the first play.
        QObject::connect(home, &HomeController::sectionsDrawn, home, [] {
            if (PlayService* player = PlayService::find())
                player->prepareForCurrentSong();
        });
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::current().find<HomeController>();
    };
    return entry;
}

kit::RoutePage vip() {
    kit::RoutePage entry = route(TaveloPage::vip);
    entry.component = screen("Vip");
    return entry;
}

kit::RoutePage scanHelp(const TaveloPage& page, bool withFrame) {
    kit::RoutePage entry = route(page, withFrame);
    entry.component = screen("ScanHelp");
    entry.binding = [withFrame](const kit::RouteParameters&) {
        kit::ServiceRegistry::current().put(std::make_unique<ScanHelpController>(withFrame));
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::current().find<ScanHelpController>();
    };
    return entry;
}

} // namespace

std::vector<kit::RoutePage> pages() {
    return {
        home(),
        untagged<SearchController>(
            TaveloPage::tabSearch, "Search",
            [](Registry& r) { return std::make_unique<SearchController>(r.get<SearchProvider>()); }),
        untagged<MeController>(TaveloPage::tabMe, "Me",
                               [](Registry& r) {
                                   return std::make_unique<MeController>(
                                       r.get<UserProvider>(), r.get<AlbumProvider>(), r.get<UserUtil>());
                               }),
        untagged<NewSongsController>(
            TaveloPage::newSong, "NewSongs",
            [](Registry& r) { return std::make_unique<NewSongsController>(r.get<SongProvider>()); }),
        vip(),
        tagged<VipSongController>(TaveloPage::vipSong, "VipSong",
                                  [](Registry& r, const QString& id) {
                                      return std::make_unique<VipSongController>(id, r.get<UserProvider>());
                                  }),
        untagged<VipBuyListController>(
            TaveloPage::vipBuyList, "VipBuyList",
            [](Registry& r) { return std::make_unique<VipBuyListController>(r.get<UserProvider>()); }),
        untagged<SingersController>(
            TaveloPage::singers, "Singers",
            [](Registry& r) { return std::make_unique<SingersController>(r.get<SingerProvider>()); }),
        tagged<SingerController>(TaveloPage::singer, "Singer",
                                 [](Registry& r, const QString& id) {
                                     return std::make_unique<SingerController>(id, r.get<SingerProvider>());
                                 }),
        tagged<AlbumsController>(TaveloPage::albums, "Albums",
                                 [](Registry& r, const QString& id) {
                                     return std::make_unique<AlbumsController>(id, r.get<AlbumProvider>());
                                 }),
        tagged<AlbumController>(TaveloPage::album, "Album",
                                [](Registry& r, const QString& id) {
                                    return std::make_unique<AlbumController>(id, r.get<AlbumProvider>(),
                                                                             r.get<UserUtil>());
                                }),
        scanHelp(TaveloPage::scanHelp, true),
        scanHelp(TaveloPage::scanHelpNoTab, false),
    };
}
