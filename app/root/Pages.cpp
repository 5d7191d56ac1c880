#include "root/Pages.h"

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

// A page whose controller is registered without a tag.
template <class C> kit::RoutePage untagged(const TaveloPage& page, const char* view) {
    kit::RoutePage entry = route(page);
    entry.component = screen(view);
    entry.binding = [](const kit::RouteParameters&) { BaseController::put(std::make_unique<C>()); };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::current().find<C>();
    };
    return entry;
}

// A one-item page: its controller is made for the route's "id" and registered under it, so
// several such pages live side by side.
template <class C> kit::RoutePage tagged(const TaveloPage& page, const char* view) {
    kit::RoutePage entry = route(page);
    entry.component = screen(view);
    entry.binding = [](const kit::RouteParameters& parameters) {
        BaseController::put(std::make_unique<C>(idOf(parameters)), idOf(parameters));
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
            *registry.find<JumpNavigation>(), *registry.find<PrivacyConsent>(), registry.find<UpdateCheck>()));
        // The engine gets ready once start-up has drawn the home page, so that the first play
        // does not wait for it (earlier, the engine's library would hold the dynamic loader's
        // lock while the UI thread still loads plug-ins).
        QObject::connect(home, &HomeController::sectionsDrawn, home, [] {
            if (PlayService* player = PlayService::find())
                player->prepareEngine();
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
        untagged<SearchController>(TaveloPage::tabSearch, "Search"),
        untagged<MeController>(TaveloPage::tabMe, "Me"),
        untagged<NewSongsController>(TaveloPage::newSong, "NewSongs"),
        vip(),
        tagged<VipSongController>(TaveloPage::vipSong, "VipSong"),
        untagged<VipBuyListController>(TaveloPage::vipBuyList, "VipBuyList"),
        untagged<SingersController>(TaveloPage::singers, "Singers"),
        tagged<SingerController>(TaveloPage::singer, "Singer"),
        tagged<AlbumsController>(TaveloPage::albums, "Albums"),
        tagged<AlbumController>(TaveloPage::album, "Album"),
        scanHelp(TaveloPage::scanHelp, true),
        scanHelp(TaveloPage::scanHelpNoTab, false),
    };
}
