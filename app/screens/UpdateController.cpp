#include "screens/UpdateController.h"

#include "base/HostConfig.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "base/UrlUtil.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The most read from the reply at a time.
constexpr qint64 pieceBytes = 256 * 1024;

// Whether anything at all stands at `path`: a dangling link counts.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One transfer's state, shared by the reply's handlers.
struct Transfer {
    qint64 limit = 0;
    qint64 received = 0;
    // Why the transfer was stopped early; empty while it goes on.
    QString stopped;
};

} // namespace

UpdateController::UpdateController(QString address, QString folder, QObject* parent)
    : UpdateController(std::move(address), std::move(folder), Limits{}, parent) {}

UpdateController::UpdateController(QString address, QString folder, Limits limits, QObject* parent)
    : BaseController(parent)
    , _address(std::move(address))
    , _folder(std::move(folder))
    , _limits(limits)
    , _network(new QNetworkAccessManager(this)) {
    if (_folder.isNull())
        _folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

UpdateController::~UpdateController() {
    _waits.close();
    // The dialog closed during the transfer: nothing of it stays.
    _discardPartial();
}

QString UpdateController::officialSite() const {
    return HostConfig::webUrl(QString()).toString();
}

void UpdateController::openOfficialSite() {
    UrlUtil::openWeb(officialSite());
}

void UpdateController::start() {
    // One download per controller: a dialog built again over it only shows its progress.
    if (_started)
        return;
    _started = true;
    emit startedChanged();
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

QString UpdateController::numberedName(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral(" (%1)").arg(n);
    if (dot <= 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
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

void UpdateController::_discardPartial() {
    if (!_partial)
        return;
    _partial->close();
    _partial->remove();
    _partial.reset();
}

bool UpdateController::_openFreeName(const QString& name, QString* target, QString* error) {
    const QDir folder(_folder);
    for (int n = 0; n <= maxNumberedNames; ++n) {
        const QString candidate = folder.filePath(n == 0 ? name : numberedName(name, n));
        const QString temporary = candidate + QStringLiteral("temp");
        if (taken(candidate) || taken(temporary))
            continue;
        // Made here and only here (never an existing file, nor one a link points to); written
        // unbuffered, so that the first failed write is seen at once.
        auto file = std::make_unique<QFile>(temporary);
        if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (taken(temporary))
                continue; // made by someone else meanwhile
            *error = file->errorString();
            return false;
        }
        _partial = std::move(file);
        *target = candidate;
        return true;
    }
    *error = QStringLiteral("every numbered name of %1 is taken").arg(name);
    return false;
}

QCoro::Task<> UpdateController::download() {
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
    QString target;
    QString error;
    if (!_openFreeName(*name, &target, &error)) {
        _fail(error);
        co_return;
    }

    QNetworkRequest request(url);
    request.setSslConfiguration(HostConfig::tlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = _network->get(request);
    auto transfer = std::make_shared<Transfer>();
    transfer->limit = _limits.maxBytes;
    const auto stop = [reply, transfer](const QString& why) {
        if (transfer->stopped.isEmpty())
            transfer->stopped = why;
        reply->abort();
    };
    auto* stall = new QTimer(reply);
    stall->setSingleShot(true);
    stall->setInterval(_limits.stall);
    connect(stall, &QTimer::timeout, reply,
            [stop, stall] { stop(QStringLiteral("nothing arrived for %1 ms").arg(stall->interval())); });
    stall->start();
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return;
        if (length.toLongLong() > transfer->limit) {
            stop(QStringLiteral("the answer announces %1 bytes").arg(length.toLongLong()));
            return;
        }
        // Sent as it is stored, the body is no longer than announced; an encoded one is bounded
        // by the ceiling as it is inflated.
        if (reply->rawHeader("Content-Encoding").isEmpty())
            transfer->limit = length.toLongLong();
    });
    const auto drain = [this, reply, transfer, stop, stall] {
        if (!transfer->stopped.isEmpty() || !reply->isOpen())
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            stop(QStringLiteral("status %1").arg(status));
            return;
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(std::min(reply->bytesAvailable(), pieceBytes));
            transfer->received += piece.size();
            if (transfer->received > transfer->limit) {
                stop(QStringLiteral("more than %1 bytes arrived").arg(transfer->limit));
                return;
            }
            const qint64 written = _partial ? _partial->write(piece) : -1;
            if (written != piece.size()) {
                stop(QStringLiteral("the file could not be written (%1 of %2 bytes): %3")
                         .arg(written)
                         .arg(piece.size())
                         .arg(_partial ? _partial->errorString() : QString()));
                return;
            }
        }
        stall->start();
    };
    connect(reply, &QNetworkReply::readyRead, reply, drain);
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, stall](qint64 received, qint64 total) {
        if (received > 0)
            stall->start();
        if (total > 0)
            _setProgress(std::min(1.0, double(received) / double(total)), false);
        else
            _setProgress(_progress, true);
    });
    if (co_await _waits.until(reply.data(), &QNetworkReply::finished) == kit::Waits::Outcome::closed)
        co_return; // the controller goes, and its transfer with it
    if (!reply) {
        _discardPartial();
        _fail(QStringLiteral("the transfer went away"));
        co_return;
    }
    drain();
    QString why = transfer->stopped;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (why.isEmpty() && reply->error() != QNetworkReply::NoError)
        why = reply->errorString();
    else if (why.isEmpty() && status != 200)
        why = QStringLiteral("status %1").arg(status);
    reply->deleteLater();
    if (why.isEmpty()) {
        _partial->close();
        if (_partial->error() != QFileDevice::NoError)
            why = QStringLiteral("the file could not be written: %1").arg(_partial->errorString());
    }
    if (!why.isEmpty()) {
        _discardPartial();
        _fail(why);
        co_return;
    }
    const QString temporary = _partial->fileName();
    _partial.reset();
    // Never over a file: one that took the name meanwhile keeps it.
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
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
