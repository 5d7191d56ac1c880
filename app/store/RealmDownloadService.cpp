#include "store/RealmDownloadService.h"

#include "api/SongProvider.h"
#include "base/HostConfig.h"
#include "kit/ServiceRegistry.h"
#include "store/DoConvert.h"
#include "store/DownloadsQuery.h"
#include "store/RealmDB.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

namespace {

bool isWebAddress(const QString& address) {
    const QUrl url(address);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

RealmDownloadService::RealmDownloadService(RealmDB& store, SongProvider& songs)
    : RealmDownloadService(store, Options()) {
    _songs = &songs;
}

RealmDownloadService::RealmDownloadService(RealmDB& store, Options options)
    : _store(store)
    , _options(std::move(options))
    , _network(std::make_unique<QNetworkAccessManager>())
    , _downloads(std::make_shared<const QList<DownloadDo>>()) {
    if (!_options.refreshAddress) {
        _options.refreshAddress = [this](QString songId) { return _refreshFromService(std::move(songId)); };
    }
}

RealmDownloadService::~RealmDownloadService() {
    onClose();
}

RealmDownloadService* RealmDownloadService::downloadServiceInstance() {
    return dynamic_cast<RealmDownloadService*>(kit::ServiceRegistry::current().find<DownloadService>());
}

void RealmDownloadService::start() {
    if (_query || _closed)
        return;
    _query = _store.watchDownloads();
    connect(_query.get(), &DownloadsQuery::changed, this, [this](DownloadList result) {
        _setDownloads(std::move(result));
        _performDownloadIfNeed();
    });
    _checkFileDownload();
}

void RealmDownloadService::onClose() {
    _closed = true;
    _query.reset();
    // The file check's pause and a download in flight end here, and their loops with them.
    _waits.close();
}

void RealmDownloadService::_setDownloads(DownloadList downloads) {
    if (!downloads || downloads == _downloads)
        return;
    _downloads = std::move(downloads);
    emit downloadsChanged();
}

void RealmDownloadService::_setDownloadingId(const QString& id) {
    if (id == _downloadingId)
        return;
    _downloadingId = id;
    emit downloadingIdChanged();
}

void RealmDownloadService::_setProgress(double progress) {
    if (progress == _progress)
        return;
    _progress = progress;
    emit progressChanged();
}

QCoro::Task<QString> RealmDownloadService::getDownloadPath(QString address, QString ids) {
    co_return DownloadService::downloadPathOrThrow(address, ids);
}

QCoro::Task<std::optional<SongDetailBo>> RealmDownloadService::downloadDetail(QString songId) {
    const DownloadList downloads = _downloads;
    for (const DownloadDo& record : *downloads) {
        if (record.id != songId)
            continue;
        const std::optional<QString> local =
            co_await DownloadService::getDownloadPath(record.path, record.ids);
        if (local && QFileInfo(*local).isFile())
            co_return toSongDetail(record);
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

QCoro::Task<> RealmDownloadService::_performDownloadIfNeed() {
    if (_isRunning || _closed)
        co_return;
    _isRunning = true;
    QPointer<RealmDownloadService> self(this);
    RealmDB& db = _store;
    while (self && !_closed) {
        // The store's present records: our own writes of a moment ago count already.
        std::optional<DownloadDo> next;
        for (const DownloadDo& record : db.downloadRecords()) {
            if (record.state == DownloadDo::queued) {
                next = record;
                break;
            }
        }
        if (!next)
            break;
        const DownloadDo record = *next;
        db.setDownloadState(record.id, DownloadDo::downloading);
        if (_downloadingId != record.id)
            _retryCount = 0;
        _setDownloadingId(record.id);
        _setProgress(0.0);

        QString local;
        try {
            local = co_await getDownloadPath(record.path, record.ids);
        } catch (const DownloadPathError& error) {
            qCWarning(lcStore).noquote() << "download" << record.id << "failed:" << error.what();
            db.setDownloadState(record.id, DownloadDo::failed);
            continue;
        }
        if (!self)
            co_return;
        if (!isWebAddress(record.path)) {
            qCWarning(lcStore).noquote() << "download" << record.id << "failed: not a web address";
            db.setDownloadState(record.id, DownloadDo::failed);
            continue;
        }
        const QString temporary = local + QStringLiteral("temp");
        const TransferResult result = co_await _transfer(record.path, temporary);
        if (!self)
            co_return;

        switch (result.outcome) {
        case Transfer::ok: {
            // Replaces an older copy of the same file, as a rename over it would.
            if (QFileInfo::exists(local))
                QFile::remove(local);
            if (QFile::rename(temporary, local)) {
                db.setDownloadState(record.id, DownloadDo::downloaded);
            } else {
                qCWarning(lcStore).noquote()
                    << "download" << record.id << ": cannot move the file into place";
                QFile::remove(temporary);
            }
            break;
        }
        case Transfer::badResponse:
            QFile::remove(temporary);
            if (_retryCount < maxAddressRefreshes) {
                if (co_await _waits.sleep(_options.refreshDelay) == kit::Waits::Outcome::closed)
                    co_return;
                const std::optional<QString> fresh = co_await _options.refreshAddress(record.id);
                if (!self)
                    co_return;
                db.setDownloadState(record.id, DownloadDo::failed);
                if (fresh && !fresh->isEmpty()) {
                    db.setDownloadPathAndState(record.id, *fresh, DownloadDo::queued);
                    ++_retryCount;
                }
            } else {
                db.setDownloadState(record.id, DownloadDo::failed);
            }
            break;
        case Transfer::closed:
            // Closed mid-transfer: the record stays as it is, the partial file is gone.
            co_return;
        case Transfer::otherStatus:
        case Transfer::failed:
            QFile::remove(temporary);
            db.setDownloadState(record.id, DownloadDo::failed);
            break;
        }
    }
    if (!self)
        co_return;
    _setDownloadingId(QString());
    _setProgress(0.0);
    _isRunning = false;
    emit idle();
}

QCoro::Task<RealmDownloadService::TransferResult> RealmDownloadService::_transfer(QString address,
                                                                                  QString temporary) {
    TransferResult result;
    if (!QDir().mkpath(QFileInfo(temporary).absolutePath())) {
        qCWarning(lcStore).noquote() << "cannot create" << QFileInfo(temporary).absolutePath();
        co_return result;
    }
    auto file = std::make_shared<QFile>(temporary);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcStore).noquote() << "cannot write" << temporary << ":" << file->errorString();
        co_return result;
    }
    QNetworkRequest request{QUrl(address)};
    request.setSslConfiguration(HostConfig::tlsConfiguration());
    request.setTransferTimeout(30000);
    std::unique_ptr<QNetworkReply> reply(_network->get(request));
    QNetworkReply* raw = reply.get();
    auto writeFailed = std::make_shared<bool>(false);
    auto status = [raw] { return raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    connect(raw, &QNetworkReply::readyRead, raw, [raw, file, status, writeFailed] {
        const QByteArray chunk = raw->readAll();
        // Only a successful answer is the song; an error page is never written.
        if (status() < 200 || status() > 299 || *writeFailed)
            return;
        if (file->write(chunk) != chunk.size())
            *writeFailed = true;
    });
    QPointer<RealmDownloadService> self(this);
    connect(raw, &QNetworkReply::downloadProgress, this, [this, status](qint64 received, qint64 total) {
        if (total > 0 && status() >= 200 && status() <= 299)
            _setProgress(double(received) / double(total));
    });
    if (!raw->isFinished() &&
        co_await _waits.until(raw, &QNetworkReply::finished) == kit::Waits::Outcome::closed) {
        // The reply is deleted unfinished with this frame, which aborts it.
        file->close();
        QFile::remove(temporary);
        result.outcome = Transfer::closed;
        co_return result;
    }
    const QByteArray rest = raw->readAll();
    const int code = status();
    if (!rest.isEmpty() && code >= 200 && code <= 299 && file->write(rest) != rest.size())
        *writeFailed = true;
    file->close();
    result.status = code;
    if (code != 0 && (code < 200 || code > 299)) {
        result.outcome = Transfer::badResponse;
    } else if (raw->error() != QNetworkReply::NoError || code == 0) {
        qCInfo(lcStore).noquote() << "download failed:" << raw->errorString();
        result.outcome = Transfer::failed;
    } else if (*writeFailed) {
        qCWarning(lcStore).noquote() << "cannot write" << temporary;
        result.outcome = Transfer::failed;
    } else {
        result.outcome = code == 200 ? Transfer::ok : Transfer::otherStatus;
    }
    co_return result;
}

QCoro::Task<> RealmDownloadService::_checkFileDownload() {
    if (_checking)
        co_return;
    _checking = true;
    QPointer<RealmDownloadService> self(this);
    while (self && !_closed) {
        const DownloadList downloads = _downloads;
        for (const DownloadDo& record : *downloads) {
            if (record.state != DownloadDo::downloaded)
                continue;
            const std::optional<QString> local =
                co_await DownloadService::getDownloadPath(record.path, record.ids);
            if (!self)
                co_return;
            if (!local || !QFileInfo(*local).isFile())
                _store.setDownloadState(record.id, DownloadDo::failed);
        }
        if (co_await _waits.sleep(_options.fileCheckInterval) == kit::Waits::Outcome::closed)
            break;
    }
    if (self)
        _checking = false;
}

QCoro::Task<std::optional<QString>> RealmDownloadService::_refreshFromService(QString songId) {
    if (!_songs)
        co_return std::nullopt;
    const std::optional<SongDetailBo> detail = co_await _songs->download(std::move(songId));
    if (!detail || !detail->path)
        co_return std::nullopt;
    co_return detail->path;
}
