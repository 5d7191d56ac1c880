// JumpBo's navigation lives apart from its decoder: decoding needs Qt Core only, navigation
// needs the shell, the session and the play service's seam.
#include "api/ApiLog.h"
#include "api/bo/JumpBo.h"

#include "account/UserUtil.h"
#include "shell/TaveloPage.h"
#include "shell/UrlUtil.h"

#include <QUrl>

namespace {

std::function<void(const QString&)>& playHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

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
        qCInfo(lcApi) << "link is not a web address; not opened";
        return;
    }
    UrlUtil::openWeb(QUrl(address.trimmed(), QUrl::StrictMode));
}

} // namespace

void JumpBo::setPlayWithSongIdHandler(std::function<void(const QString& songId)> handler) {
    playHandler() = std::move(handler);
}

void JumpBo::jump() const {
    const auto id = [](const std::optional<QString>& value) {
        return kit::RouteParameters{{QStringLiteral("id"), *value}};
    };
    if (nonEmpty(newsong))
        openPage(TaveloPage::newSong);
    if (nonEmpty(vip))
        openPage(TaveloPage::vip);
    if (nonEmpty(singer))
        openPage(TaveloPage::singers);
    if (nonEmpty(singerid))
        openPage(TaveloPage::singer, id(singerid));
    if (nonEmpty(groupid))
        openPage(TaveloPage::albums, id(groupid));
    if (nonEmpty(albumid))
        openPage(TaveloPage::album, id(albumid));
    if (nonEmpty(songid)) {
        if (playHandler())
            playHandler()(*songid);
        else
            qCWarning(lcApi) << "no player to play song" << *songid;
    }
    if (weburl && weburl->contains(QLatin1String("http")))
        openInBrowser(*weburl);
    if (url && url->contains(QLatin1String("http"))) {
        const QString userId = UserUtil::instance()->userId();
        if (!userId.isEmpty())
            openInBrowser(*url + QStringLiteral("?userid=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(userId)));
    }
}
