#include "screens/UpdateController.h"

#include "base/HostConfig.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "base/UrlUtil.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include <qcorosignal.h>

UpdateController::UpdateController(QString address, QString folder, QObject* parent)
    : BaseController(parent)
    , _address(std::move(address))
    , _folder(std::move(folder))
    , _network(new QNetworkAccessManager(this)) {
    if (_folder.isNull())
        _folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

UpdateController::~UpdateController() = default;

QString UpdateController::officialSite() const {
    return HostConfig::webUrl(QString()).toString();
}

void UpdateController::openOfficialSite() {
    UrlUtil::openWeb(officialSite());
}

void UpdateController::onReload() {
    // One download per controller: a dialog built again over it only shows its progress.
    if (_started)
        return;
    _started = true;
    QCoro::Task<> running = download();
    Q_UNUSED(running);
}

std::optional<QString> UpdateController::fileNameOf(const QUrl& address) {
    const QString path = address.path(QUrl::FullyEncoded);
    const QString encoded = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(encoded.toUtf8());
    // The name comes from the service: it must stay a plain name inside the downloads folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

void UpdateController::_setProgress(double progress, bool indeterminate) {
    if (progress == _progress && indeterminate == _indeterminate)
        return;
    _progress = progress;
    _indeterminate = indeterminate;
    emit progressChanged();
}

void UpdateController::_fail(const QString& why) {
    qCWarning(lcStore).noquote() << "the new version could not be downloaded:" << why;
    ToastUtil::show(Strings::tr(QStringLiteral("failed")));
    emit done();
}

QCoro::Task<> UpdateController::download() {
    QPointer<UpdateController> self(this);
    if (_folder.isEmpty()) {
        qCWarning(lcStore) << "there is no downloads folder; the new version is not downloaded";
        co_return;
    }
    const QUrl url(_address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        url.host().isEmpty()) {
        _fail(QStringLiteral("not a web address"));
        co_return;
    }
    const std::optional<QString> name = fileNameOf(url);
    if (!name) {
        _fail(QStringLiteral("the address names no usable file"));
        co_return;
    }
    QDir().mkpath(_folder);
    const QString target = QDir(_folder).filePath(*name);
    const QString temporary = target + QStringLiteral("temp");

    auto file = std::make_unique<QFile>(temporary);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        _fail(file->errorString());
        co_return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(HostConfig::tlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = _network->get(request);
    bool writeFailed = false;
    QFile* out = file.get();
    connect(reply, &QNetworkReply::readyRead, this, [reply, out, &writeFailed] {
        if (out->write(reply->readAll()) < 0)
            writeFailed = true;
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            _setProgress(double(received) / double(total), false);
        else
            _setProgress(_progress, true);
    });
    co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!self || !reply)
        co_return;
    out->write(reply->readAll());
    file->close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (error != QNetworkReply::NoError || status != 200) {
        _fail(error != QNetworkReply::NoError ? reply->errorString()
                                              : QStringLiteral("status %1").arg(status));
        co_return;
    }
    if (writeFailed) {
        _fail(QStringLiteral("the file could not be written"));
        co_return;
    }
    if (QFile::exists(target))
        QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        // The download is kept under its temporary name; the next attempt starts it again.
        _fail(QStringLiteral("the download could not be renamed to %1").arg(target));
        co_return;
    }
    _target = target;
    _finished = true;
    _setProgress(1, false);
    // No code-signature check exists here for this installer: it is not opened. The user finds
    // it in the downloads folder.
    qCWarning(lcStore).noquote() << "the new version was downloaded to" << target
                                 << "but its signature cannot be checked here, so it is not opened";
    ToastUtil::show(Strings::tr(QStringLiteral("failed")));
    emit done();
}
