#include "store/DownloadService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The name is made of service data: it must stay a plain name inside the folder.
bool staysInFolder(const QString& part) {
    return part != QLatin1String(".") && part != QLatin1String("..") && !part.contains(QLatin1Char('/')) &&
           !part.contains(QLatin1Char('\\')) && !part.contains(QChar(0));
}

} // namespace

QString DownloadService::downloadFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        return QString();
    QDir parent(QFileInfo(QDir::cleanPath(downloads)).absolutePath());
    return parent.filePath(QStringLiteral("Music/Tavelo"));
}

QString DownloadService::downloadPathOrThrow(const QString& address, const QString& ids) {
    const QUrl url(address);
    if (!url.isValid())
        throw DownloadPathError("not an address");
    // The last segment as written, then decoded: an encoded slash stays inside it (and is refused).
    const QString encoded = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    QString segment = QUrl::fromPercentEncoding(encoded.toUtf8());
    segment.replace(QLatin1Char(' '), QStringLiteral("%20"));
    const QString folder = downloadFolder();
    if (folder.isEmpty())
        throw DownloadPathError("the platform gives no downloads folder");
    if (!staysInFolder(segment) || !staysInFolder(ids))
        throw DownloadPathError("the address or the song's id would leave the downloads folder");
    return QDir(folder).filePath(ids + QLatin1Char('-') + segment);
}

QCoro::Task<std::optional<QString>> DownloadService::getDownloadPath(QString address, QString ids) {
    try {
        co_return downloadPathOrThrow(address, ids);
    } catch (const DownloadPathError&) {
        co_return std::nullopt;
    }
}
