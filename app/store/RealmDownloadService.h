#pragma once

#include "kit/Waits.h"
#include "store/DownloadDo.h"
#include "store/DownloadService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class DownloadsQuery;
class RealmDB;
class QNetworkAccessManager;
class QNetworkReply;
class SongProvider;

// Keeps downloaded songs on disk: downloads the queued records one at a time into the Tavelo
// folder, refreshes an address the server no longer serves, and notices files that are gone.
class RealmDownloadService : public QObject, public DownloadService {
    Q_OBJECT
    Q_PROPERTY(QString downloadingId READ downloadingId NOTIFY downloadingIdChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    // A fresh download address for a song; nothing when the service gave none.
    using AddressRefresher = std::function<QCoro::Task<std::optional<QString>>(QString songId)>;

    struct Options {
        AddressRefresher refreshAddress;                   // default: the service's "/download/getPath"
        std::chrono::milliseconds fileCheckInterval{5000}; // how often downloaded files are looked for
        std::chrono::milliseconds refreshDelay{1000};      // after a bad response, before the refresh
    };

    static constexpr int maxAddressRefreshes = 5;

    // Keeps its records in `store` and refreshes addresses through `songs`; both outlive it.
    RealmDownloadService(RealmDB& store, SongProvider& songs);
    RealmDownloadService(RealmDB& store, Options options);
    ~RealmDownloadService() override;

    // The registered instance (the root registers it under DownloadService at start).
    static RealmDownloadService* downloadServiceInstance();

    // Subscribes to the download records and starts the file check.
    void start();
    void onClose() override;

    QCoro::Task<std::optional<SongDetailBo>> downloadDetail(QString songId) override;

    // The local file name; throws DownloadPathError when none can be made.
    static QCoro::Task<QString> getDownloadPath(QString address, QString ids);

    DownloadList downloads() const { return _downloads; }
    QString downloadingId() const { return _downloadingId; }
    double progress() const { return _progress; }
    bool isRunning() const { return _isRunning; }
    int retryCount() const { return _retryCount; }

signals:
    void downloadsChanged();
    void downloadingIdChanged();
    void progressChanged();
    // The loop went idle (tests wait for it).
    void idle();

private:
    enum class Transfer { ok, badResponse, otherStatus, failed, closed };
    struct TransferResult {
        Transfer outcome = Transfer::failed;
        int status = 0;
    };

    void _setDownloads(DownloadList downloads);
    void _setDownloadingId(const QString& id);
    void _setProgress(double progress);
    QCoro::Task<> _performDownloadIfNeed();
    QCoro::Task<TransferResult> _transfer(QString address, QString temporary);
    QCoro::Task<> _checkFileDownload();
    QCoro::Task<std::optional<QString>> _refreshFromService(QString songId);

    RealmDB& _store;
    Options _options;
    std::unique_ptr<QNetworkAccessManager> _network;
    SongProvider* _songs = nullptr;
    std::unique_ptr<DownloadsQuery> _query;
    DownloadList _downloads;
    QString _downloadingId;
    double _progress = 0.0;
    bool _isRunning = false;
    int _retryCount = 0;
    bool _closed = false;
    bool _checking = false;
    // The loops' pauses and the transfer's wait: closing ends them, so no loop outlives the
    // service suspended.
    kit::Waits _waits;
};
