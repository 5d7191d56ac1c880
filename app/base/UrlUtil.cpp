#include "base/UrlUtil.h"

#include "base/Strings.h"
#include "base/UiDoors.h"
#include "base/UrlOpener.h"
#include "kit/ServiceRegistry.h"

#include <QLoggingCategory>

#include "base/BaseLog.h"

namespace {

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
    UrlOpener* opener = kit::ServiceRegistry::current().find<UrlOpener>();
    if (!opener) {
        qCWarning(lcBase) << "no browser to open the address in";
        UiDoors::current().toast(Strings::tr(QStringLiteral("failed")));
        return false;
    }
    if (!opener->open(url)) {
        // A link that does nothing visible looks broken: say that it failed.
        qCWarning(lcBase) << "the browser could not be opened";
        UiDoors::current().toast(Strings::tr(QStringLiteral("failed")));
        return false;
    }
    return true;
}
