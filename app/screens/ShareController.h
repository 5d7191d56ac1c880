#pragma once

#include "shell/BaseController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class SongProvider;

// The share dialog's page: the song's share link, drawn as a QR code.
class ShareController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the share dialog")
    Q_PROPERTY(QString value READ value NOTIFY pageStateChanged)

public:
    ShareController(QString songId, SongProvider& songs, QObject* parent = nullptr);

    QString songId() const { return _songId; }
    QString value() const { return _value; }

    void onReload() override;
    QCoro::Task<> load();

    // Shows the share dialog for the song, its link asked of `songs`, and completes when it is closed.
    static QCoro::Task<> show(QString songId, SongProvider& songs);
    static QUrl component();

private:
    QString _songId;
    SongProvider& _songs;
    QString _value;
};
