#pragma once

#include "Catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>

// Every file the service serves from its state folder: covers, portraits, banners, avatars,
// the scan-help pictures, the encoded tunes and the installers of the update flow. Files are
// made once and reused; a missing or half-written one is made again on the next start.
class MediaForge {
public:
    struct Asset {
        QString file; // relative to the state folder
        QByteArray contentType;
    };

    static constexpr qint64 installerSize = 6 * 1024 * 1024;
    // Raised whenever pictures or tunes are drawn differently, so that a state folder made by
    // an older build is made again rather than showing stale media.
    static constexpr int mediaVersion = 1;
    static constexpr qint64 diskImageSize = 1024 * 1024;

    MediaForge(const Catalogue& catalogue, QString stateFolder);

    // Makes what is missing, in parallel. Returns false with `error` when a file cannot be made.
    bool prepare(QString* error);

    // Path on this server → file. Lookups are exact, so no request reaches a file that is not
    // listed here.
    const QHash<QString, Asset>& assets() const { return _assets; }
    QString absolute(const QString& relativeFile) const;
    int madeCount() const { return _made; }

private:
    struct Job {
        QString file;
        std::function<bool(const QString& path, QString* error)> make;
    };

    void _addPicture(const QString& urlPath, std::function<QImage()> paint);
    void _addFile(const QString& urlPath, const QString& file, const QByteArray& type);

    const Catalogue& _catalogue;
    QString _state;
    QHash<QString, Asset> _assets;
    QList<Job> _jobs;
    int _made = 0;
};
