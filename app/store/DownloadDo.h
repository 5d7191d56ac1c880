#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// One song queued for download, being downloaded or downloaded.
struct DownloadDo {
    // Values of `state`.
    enum State { queued = 0, downloading = 1, downloaded = 2, failed = 3 };

    QString id;
    QString ids;
    QString name;
    QString singer;
    QString path; // where it is downloaded from
    QString cover;
    std::optional<QString> lrc;
    int state = queued;
    QDateTime createTime; // stored as "create_time"

    // The map form under the stored names; "lrc" is left out when absent.
    QVariantMap toMap() const;
    // Reads a map form; throws RealmFormError when a required key is missing or `form` is no map.
    static DownloadDo fromMap(const QVariant& form);
    // For diagnostics: every field except the lyrics.
    QString toString() const;

    bool operator==(const DownloadDo& other) const = default;
};

using DownloadList = std::shared_ptr<const QList<DownloadDo>>;
Q_DECLARE_METATYPE(DownloadList)
