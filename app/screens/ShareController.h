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
    QML_UNCREATABLE("made by ShareDialog")
    Q_PROPERTY(QString value READ value NOTIFY pageStateChanged)

public:
    ShareController(QString songId, SongProvider& songs, QObject* parent = nullptr);

    QString songId() const { return _songId; }
    QString value() const { return _value; }

    void onReload() override;
    QCoro::Task<> load();

private:
    QString _songId;
    SongProvider& _songs;
    QString _value;
};
