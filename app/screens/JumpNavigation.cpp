#include "screens/JumpNavigation.h"

#include "account/UserUtil.h"
#include "base/UiDoors.h"
#include "base/UrlUtil.h"
#include "playback/PlayService.h"
#include "screens/ScreensLog.h"
#include "shell/TaveloPage.h"

#include <QPointer>
#include <QUrl>

namespace {

bool nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// A navigation runs on its own; the next one starts without waiting for it.
void openPage(const TaveloPage& page, kit::RouteParameters parameters = {}) {
    QCoro::Task<> started = page.to(std::move(parameters));
    Q_UNUSED(started);
}

// The service's texts only have to contain "http" to count as links; only what parses as an
// http or https address is handed to the browser, never file: or other schemes.
void openInBrowser(const QString& address) {
    if (!UrlUtil::isWebAddress(address)) {
        qCInfo(lcScreens) << "link is not a web address; not opened";
        return;
    }
    UrlUtil::openWeb(QUrl(address.trimmed(), QUrl::StrictMode));
}

// A page of the signed-in user's: signed out, the sign-in dialog comes first, as the route guard
// does, and the page opens only if the user signed in there.
QCoro::Task<> openForUser(const UserUtil& session, QString address) {
    // Nobody is asked to sign in for a link that would not be opened.
    if (!UrlUtil::isWebAddress(address)) {
        qCInfo(lcScreens) << "link is not a web address; not opened";
        co_return;
    }
    const QPointer<const UserUtil> user(&session);
    if (session.userId().isEmpty())
        co_await UiDoors::current().login();
    if (!user || user->userId().isEmpty())
        co_return;
    openInBrowser(address + QStringLiteral("?userid=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(user->userId())));
}

} // namespace

JumpNavigation::JumpNavigation(PlayService& player, const UserUtil& session)
    : _player(player)
    , _session(session) {}

void JumpNavigation::jump(const JumpBo& link) const {
    const auto id = [](const std::optional<QString>& value) {
        return kit::RouteParameters{{QStringLiteral("id"), *value}};
    };
    if (nonEmpty(link.newsong))
        openPage(TaveloPage::newSong);
    if (nonEmpty(link.vip))
        openPage(TaveloPage::vip);
    if (nonEmpty(link.singer))
        openPage(TaveloPage::singers);
    if (nonEmpty(link.singerid))
        openPage(TaveloPage::singer, id(link.singerid));
    if (nonEmpty(link.groupid))
        openPage(TaveloPage::albums, id(link.groupid));
    if (nonEmpty(link.albumid))
        openPage(TaveloPage::album, id(link.albumid));
    if (nonEmpty(link.songid)) {
        QCoro::Task<> playing = _player.playWithSongId(*link.songid);
        Q_UNUSED(playing);
    }
    if (link.weburl && link.weburl->contains(QLatin1String("http")))
        openInBrowser(*link.weburl);
    if (link.url && link.url->contains(QLatin1String("http"))) {
        QCoro::Task<> started = openForUser(_session, *link.url);
        Q_UNUSED(started);
    }
}
