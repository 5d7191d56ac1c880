#pragma once

#include "shell/BaseController.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class QNetworkAccessManager;

// The update dialog's page: downloads the new installer into the user's downloads folder and
// shows how far it has come. The installer is kept there for the user: nothing here can check
// its code signature, so it is never opened from here.
class UpdateController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the update dialog")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // True while the reply announced no length: the bar cannot show a share.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY progressChanged)
    Q_PROPERTY(QString officialSite READ officialSite CONSTANT)

public:
    // `folder` empty: the user's downloads folder.
    explicit UpdateController(QString address, QString folder = {}, QObject* parent = nullptr);
    ~UpdateController() override;

    double progress() const { return _progress; }
    bool indeterminate() const { return _indeterminate; }
    QString officialSite() const;
    QString address() const { return _address; }

    void onReload() override;
    QCoro::Task<> download();
    Q_INVOKABLE void openOfficialSite();

    // The file name that `address` names, percent-decoded, or nothing when it could leave its
    // folder or name nothing at all.
    static std::optional<QString> fileNameOf(const QUrl& address);

    // Whether the last download ended with the installer in the folder.
    bool finished() const { return _finished; }
    QString target() const { return _target; }

signals:
    void progressChanged();
    // The download ended, in any way.
    void done();

private:
    void _setProgress(double progress, bool indeterminate);
    void _fail(const QString& why);

    QString _address;
    QString _folder;
    double _progress = 0;
    bool _indeterminate = false;
    bool _started = false;
    bool _finished = false;
    QString _target;
    QNetworkAccessManager* _network = nullptr;
};
