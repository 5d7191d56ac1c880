#include "shell/TaveloPage.h"

#include "account/UserUtil.h"
#include "base/UiDoors.h"

#include <algorithm>

const TaveloPage TaveloPage::tabHome{QStringLiteral("/tab/home")};
const TaveloPage TaveloPage::tabSearch{QStringLiteral("/tab/search")};
const TaveloPage TaveloPage::tabMe{QStringLiteral("/tab/me")};
const TaveloPage TaveloPage::newSong{QStringLiteral("/new/song")};
const TaveloPage TaveloPage::vip{QStringLiteral("/vip")};
const TaveloPage TaveloPage::vipSong{QStringLiteral("/vip/song")};
const TaveloPage TaveloPage::vipBuyList{QStringLiteral("/vip/buy/list")};
const TaveloPage TaveloPage::singers{QStringLiteral("/singers")};
const TaveloPage TaveloPage::singer{QStringLiteral("/singer")};
const TaveloPage TaveloPage::albums{QStringLiteral("/albums")};
const TaveloPage TaveloPage::album{QStringLiteral("/album")};
const TaveloPage TaveloPage::scanHelp{QStringLiteral("/scan/help")};
const TaveloPage TaveloPage::scanHelpNoTab{QStringLiteral("/scan/helpnotab")};

const QList<TaveloPage>& TaveloPage::values() {
    static const QList<TaveloPage> all{tabHome, tabSearch,  tabMe,        newSong, vip,
                                       vipSong, vipBuyList, singers,      singer,  albums,
                                       album,   scanHelp,   scanHelpNoTab};
    return all;
}

const QStringList& needLogin() {
    static const QStringList paths{TaveloPage::tabMe.path()};
    return paths;
}

QCoro::Task<> TaveloPage::to(kit::RouteParameters parameters) const {
    // Copy what outlives the first wait: the member may be a temporary of the caller.
    const QString path = _path;
    if (needLogin().contains(path)) {
        if (!UserUtil::isLogin())
            co_await UiDoors::current().login();
        if (!UserUtil::isLogin())
            co_return;
    }
    kit::Navigator& navigator = kit::ServiceRegistry::current().get<kit::Navigator>();
    // The tabs are the roots of the pages opened from them: going to one that is open already
    // returns to it, so the home page stays at the bottom and back never walks a reordered stack.
    const QList<TaveloTab> tabs = TaveloTab::values();
    const bool tab = std::any_of(tabs.begin(), tabs.end(),
                                 [&path](const TaveloTab& tab) { return tab.page().path() == path; });
    if (tab)
        navigator.returnTo(path, parameters);
    else
        navigator.push(path, parameters);
}

void TaveloPage::close(const kit::RouteParameters& parameters) const {
    kit::Navigator& navigator = kit::ServiceRegistry::current().get<kit::Navigator>();
    navigator.close(kit::Navigator::routeName(_path, parameters));
}

QCoro::Task<> TaveloPage::offAll() const {
    kit::ServiceRegistry::current().get<kit::Navigator>().offAll(_path);
    co_return;
}

const TaveloTab TaveloTab::home{0, &TaveloPage::tabHome, QStringLiteral("home")};
const TaveloTab TaveloTab::search{1, &TaveloPage::tabSearch, QStringLiteral("search")};
const TaveloTab TaveloTab::me{2, &TaveloPage::tabMe, QStringLiteral("me")};

QString TaveloTab::sortText() const {
    return QString::number(_position) + QLatin1Char('-') + _page->path();
}

QList<TaveloTab> TaveloTab::values() {
    QList<TaveloTab> tabs{home, search, me};
    std::sort(tabs.begin(), tabs.end(),
              [](const TaveloTab& a, const TaveloTab& b) { return a.sortText() < b.sortText(); });
    return tabs;
}
