#include "root/Pages.h"

#include "screens/HomeController.h"
#include "screens/ScanHelpController.h"
#include "screens/SearchController.h"
#include "shell/BaseController.h"
#include "shell/TaveloPage.h"

namespace {

// Pages whose screens are not built yet show a placeholder naming their route.
QUrl placeholder() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/RoutePlaceholder.qml"));
}

kit::RoutePage route(const TaveloPage& page, bool framed = true) {
    kit::RoutePage entry;
    entry.path = page.path();
    entry.component = placeholder();
    entry.framed = framed;
    return entry;
}

kit::RoutePage home() {
    kit::RoutePage entry = route(TaveloPage::tabHome);
    entry.component = QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/Home.qml"));
    entry.binding = [](const kit::RouteParameters&) {
        BaseController::put(std::make_unique<HomeController>());
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::instance().find<HomeController>();
    };
    return entry;
}

kit::RoutePage search() {
    kit::RoutePage entry = route(TaveloPage::tabSearch);
    entry.component = QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/Search.qml"));
    entry.binding = [](const kit::RouteParameters&) {
        BaseController::put(std::make_unique<SearchController>());
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::instance().find<SearchController>();
    };
    return entry;
}

kit::RoutePage scanHelp(const TaveloPage& page, bool withFrame) {
    kit::RoutePage entry = route(page, withFrame);
    entry.component = QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/ScanHelp.qml"));
    entry.binding = [withFrame](const kit::RouteParameters&) {
        kit::ServiceRegistry::instance().put(std::make_unique<ScanHelpController>(withFrame));
    };
    entry.controller = [](const kit::RouteParameters&) -> QObject* {
        return kit::ServiceRegistry::instance().find<ScanHelpController>();
    };
    return entry;
}

} // namespace

std::vector<kit::RoutePage> pages() {
    return {
        home(),                                     // Home, HomeController
        search(),                                   // Search, SearchController
        route(TaveloPage::tabMe),                   // Me, MeController
        route(TaveloPage::newSong),                 // NewSongs, NewSongsController
        route(TaveloPage::vip),                     // Vip, no binding
        route(TaveloPage::vipSong),                 // VipSong, VipSongController tagged by id
        route(TaveloPage::vipBuyList),              // VipBuyList, VipBuyListController
        route(TaveloPage::singers),                 // Singers, SingersController
        route(TaveloPage::singer),                  // Singer, SingerController tagged by id
        route(TaveloPage::albums),                  // Albums, AlbumsController tagged by id
        route(TaveloPage::album),                   // Album, AlbumController tagged by id
        scanHelp(TaveloPage::scanHelp, true),       // ScanHelp inside the frame
        scanHelp(TaveloPage::scanHelpNoTab, false), // ScanHelp alone
    };
}
