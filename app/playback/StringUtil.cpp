#include "playback/StringUtil.h"

#include "playback/PlaybackLog.h"
#include "store/DownloadService.h"

#include <QFileInfo>
#include <QUrl>

bool StringUtil::isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QCoro::Task<QString> StringUtil::source(QString path, QString ids) {
    QString address = path;
    address.replace(QLatin1Char(' '), QStringLiteral("%20"));
    if (!isWebAddress(address)) {
        qCWarning(lcPlayback) << "a song address that is not a web address is not played";
        co_return QString();
    }
    const std::optional<QString> local = co_await DownloadService::getDownloadPath(address, ids);
    // Only a plain file of our own: not a link out of the folder, not a pipe or a device.
    if (local) {
        const QFileInfo file(*local);
        if (!file.isSymLink() && file.isFile())
            co_return *local;
    }
    co_return address;
}
