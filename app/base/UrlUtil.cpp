#include "base/UrlUtil.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#include "base/BaseLog.h"

namespace {

UrlUtil::Opener& opener() {
    static UrlUtil::Opener current;
    return current;
}

bool isWeb(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

bool UrlUtil::isWebAddress(const QString& text) {
    return isWeb(QUrl(text.trimmed(), QUrl::StrictMode));
}

bool UrlUtil::openWeb(const QUrl& url) {
    if (!isWeb(url)) {
        qCWarning(lcBase) << "refusing to open a non-web address";
        return false;
    }
    if (opener())
        return opener()(url);
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcBase) << "the browser could not be opened";
    return true;
}

void UrlUtil::setOpener(Opener o) {
    opener() = std::move(o);
}
