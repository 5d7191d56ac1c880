#include "playback/StringUtil.h"

#include "store/DownloadService.h"

#include <QFileInfo>

QCoro::Task<QString> StringUtil::source(QString path, QString ids) {
    QString address = path;
    address.replace(QLatin1Char(' '), QStringLiteral("%20"));
    if (address.startsWith(QLatin1String("http"))) {
        const std::optional<QString> local = co_await DownloadService::getDownloadPath(address, ids);
        if (local && QFileInfo(*local).isFile())
            co_return *local;
    }
    co_return address;
}
