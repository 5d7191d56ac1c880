#include "MediaForge.h"

#include "CoverPainter.h"
#include "JsonForms.h"
#include "Log.h"
#include "TuneSynth.h"
#include "VersionAnswer.h"
#include "VorbisWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

namespace {

bool saveJpeg(const QImage& image, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "jpg");
    writer.setQuality(86);
    if (!writer.write(image) || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// Not a program: a stand-in file of a realistic size for the update flow's download, which
// the client must refuse to open because it carries no valid signature.
bool writeInstaller(const QString& path, qint64 size, quint32 seed, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray block =
        "This file stands in for an installer of Tavelo in the demo service. It is not a program.\n";
    file.write(block);
    QRandomGenerator random(seed);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (qint64 written = block.size(); written < size;) {
        random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        const qint64 n = qMin<qint64>(chunk.size(), size - written);
        file.write(chunk.constData(), n);
        written += n;
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

MediaForge::MediaForge(const Catalogue& catalogue, QString stateFolder)
    : _catalogue(catalogue)
    , _state(std::move(stateFolder)) {
    using CoverPainter::Kind;
    const QSize square(300, 300);
    for (const CatalogueAlbum& album : catalogue.albums) {
        const int seed = int(album.ids);
        _addPicture(album.photo, [seed, square] { return CoverPainter::paint(Kind::Album, seed, square); });
    }
    _addPicture(QStringLiteral("/img/album/liked.jpg"),
                [square] { return CoverPainter::paint(Kind::Album, 2, square); });
    _addPicture(QStringLiteral("/img/album/mine.jpg"),
                [square] { return CoverPainter::paint(Kind::Album, 3, square); });
    for (const CatalogueSinger& singer : catalogue.singers) {
        const int seed = singer.id.toInt();
        _addPicture(singer.photo, [seed, square] { return CoverPainter::paint(Kind::Singer, seed, square); });
    }
    for (const CatalogueUser& user : catalogue.users) {
        const int seed = user.id.toInt();
        _addPicture(user.photo, [seed] { return CoverPainter::paint(Kind::Avatar, seed, QSize(240, 240)); });
    }
    for (qsizetype i = 0; i < catalogue.banners.size(); ++i) {
        const int seed = int(i) * 11 + 5;
        _addPicture(catalogue.banners[i].photo,
                    [seed] { return CoverPainter::paint(Kind::Banner, seed, QSize(1000, 400)); });
    }
    _addPicture(QStringLiteral("/staticweb/img/mindex-bg.jpg"),
                [] { return CoverPainter::paint(Kind::Backdrop, 41, QSize(512, 512)); });
    const QStringList scanHelp{QStringLiteral("/2/IMG_298371C71803-1.jpg"),
                               QStringLiteral("/2/2022091502.jpg"), QStringLiteral("/2/2022091501.jpg")};
    for (int step = 0; step < scanHelp.size(); ++step)
        _addPicture(scanHelp[step], [step] { return CoverPainter::scanHelp(step, QSize(400, 720)); });

    for (const Tune& tune : catalogue.tunes) {
        const int index = tune.index;
        const double seconds = tune.seconds;
        _jobs.append({tune.file, [index, seconds](const QString& path, QString* error) {
                          return VorbisWriter::write(
                              path, TuneSynth::render(index, seconds), TuneSynth::sampleRate,
                              QStringLiteral("Tavelo demo tune %1").arg(index + 1), error);
                      }});
    }
    for (const CatalogueSong& song : catalogue.songs) {
        if (song.audioPath.isEmpty())
            continue;
        const QString file = catalogue.tunes[song.tune].file;
        _addFile(song.audioPath, file, "audio/ogg");
        _addFile(QStringLiteral("/dl/") + JsonForms::audioFileName(song.audioPath), file, "audio/ogg");
    }

    const QString installer = QStringLiteral("download/Tavelo-Setup-1.0.12.exe");
    const QString diskImage = QStringLiteral("download/Tavelo-1.0.12.dmg");
    _jobs.append({installer, [](const QString& path, QString* error) {
                      return writeInstaller(path, installerSize, 1, error);
                  }});
    _jobs.append({diskImage, [](const QString& path, QString* error) {
                      return writeInstaller(path, diskImageSize, 2, error);
                  }});
    _addFile(QLatin1String(VersionAnswer::installerPath), installer,
             "application/vnd.microsoft.portable-executable");
    _addFile(QLatin1String(VersionAnswer::diskImagePath), diskImage, "application/x-apple-diskimage");
}

void MediaForge::_addPicture(const QString& urlPath, std::function<QImage()> paint) {
    const QString file = urlPath.mid(1);
    _addFile(urlPath, file, "image/jpeg");
    _jobs.append({file, [paint = std::move(paint)](const QString& path, QString* error) {
                      return saveJpeg(paint(), path, error);
                  }});
}

void MediaForge::_addFile(const QString& urlPath, const QString& file, const QByteArray& type) {
    _assets.insert(urlPath, {file, type});
}

QString MediaForge::absolute(const QString& relativeFile) const {
    return _state + QLatin1Char('/') + relativeFile;
}

bool MediaForge::prepare(QString* error) {
    const QString stampPath = absolute(QStringLiteral("media.version"));
    QFile stamp(stampPath);
    const bool current = stamp.open(QIODevice::ReadOnly) && stamp.readAll().trimmed().toInt() == mediaVersion;
    stamp.close();
    QList<const Job*> missing;
    for (const Job& job : _jobs) {
        const QFileInfo info(absolute(job.file));
        if (!current || !info.isFile() || info.size() == 0)
            missing.append(&job);
    }
    for (const Job* job : missing) {
        if (!QDir().mkpath(QFileInfo(absolute(job->file)).absolutePath())) {
            *error = QStringLiteral("cannot create the folder of %1").arg(absolute(job->file));
            return false;
        }
    }
    QMutex mutex;
    QStringList failures;
    QtConcurrent::blockingMap(missing, [&](const Job* job) {
        QString failure;
        if (!job->make(absolute(job->file), &failure)) {
            QMutexLocker lock(&mutex);
            failures.append(failure);
        }
    });
    _made = int(missing.size() - failures.size());
    if (!failures.isEmpty()) {
        *error = failures.join(QStringLiteral("; "));
        return false;
    }
    if (_made > 0)
        qCInfo(lcDevServer) << "made" << _made << "media files in" << _state;
    if (!current) {
        QSaveFile out(stampPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(mediaVersion) + '\n') < 0 ||
            !out.commit()) {
            *error = QStringLiteral("cannot write %1").arg(stampPath);
            return false;
        }
    }
    return true;
}
