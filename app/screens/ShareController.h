#pragma once

#include "shell/BaseController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The share dialog's page: the song's share link, drawn as a QR code.
class ShareController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the share dialog")
    Q_PROPERTY(QString value READ value NOTIFY pageStateChanged)

public:
    explicit ShareController(QString songId, QObject* parent = nullptr);

    QString songId() const { return _songId; }
    QString value() const { return _value; }

    void onReload() override;
    QCoro::Task<> load();

    // Shows the share dialog for the song and completes when it is closed.
    static QCoro::Task<> show(QString songId);
    static QUrl component();

private:
    QString _songId;
    QString _value;
};
