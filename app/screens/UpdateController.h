#pragma once

#include "kit/Waits.h"
#include "shell/BaseController.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;

// The update dialog's page: once the user asks for it, downloads the new installer into the
// user's downloads folder and shows how far it has come. The installer is kept there for the
// user: nothing here can check its code signature, so it is never opened from here.
//
// The address and so the file's name come from the service, which is trusted with nothing
// more than adding one file to the downloads folder: the name stays a plain name in that
// folder, never replaces a file (a taken name gets a number, as browsers do: "x (1).exe"), and
// the body is bounded (its announced length, and a ceiling when it announces none). A body
// that stalls, a write that fails, or anything else that ends the transfer early leaves nothing
// behind.
class UpdateController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the update dialog")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // True while the reply announced no length: the bar cannot show a share.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY progressChanged)
    // Whether the user asked for the download: the dialog then shows its progress.
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(QString officialSite READ officialSite CONSTANT)

public:
    // No installer is this large; an answer announcing more is refused before anything is written.
    static constexpr qint64 maxInstallerBytes = qint64(512) * 1024 * 1024;
    // The longest a transfer may go without a byte.
    static constexpr std::chrono::milliseconds stallTimeout{30000};
    // The numbered names tried for a taken one before giving up.
    static constexpr int maxNumberedNames = 999;

    struct Limits {
        qint64 maxBytes = maxInstallerBytes;
        std::chrono::milliseconds stall = stallTimeout;
    };

    // `folder` empty: the user's downloads folder.
    explicit UpdateController(QString address, QString folder = {}, QObject* parent = nullptr);
    UpdateController(QString address, QString folder, Limits limits, QObject* parent = nullptr);
    ~UpdateController() override;

    double progress() const { return _progress; }
    bool indeterminate() const { return _indeterminate; }
    bool started() const { return _started; }
    QString officialSite() const;
    QString address() const { return _address; }

    // The dialog's download button: starts the download, once.
    Q_INVOKABLE void start();
    QCoro::Task<> download();
    Q_INVOKABLE void openOfficialSite();

    // The file name that `address` names, percent-decoded, or nothing when it could leave its
    // folder or name nothing at all.
    static std::optional<QString> fileNameOf(const QUrl& address);
    // `name` with the number `n` before its extension: "x.exe", 2 → "x (2).exe".
    static QString numberedName(const QString& name, int n);

    // Whether the last download ended with the installer in the folder.
    bool finished() const { return _finished; }
    QString target() const { return _target; }

signals:
    void progressChanged();
    void startedChanged();
    // The download ended, in any way.
    void done();

private:
    void _setProgress(double progress, bool indeterminate);
    void _fail(const QString& why);
    // Opens a temporary file beside a target name that no file has; false when there is none.
    bool _openFreeName(const QString& name, QString* target, QString* error);
    // Closes and removes the temporary file of a transfer that did not finish.
    void _discardPartial();

    QString _address;
    QString _folder;
    Limits _limits;
    double _progress = 0;
    bool _indeterminate = false;
    bool _started = false;
    bool _finished = false;
    QString _target;
    QNetworkAccessManager* _network = nullptr;
    // The temporary file while a transfer writes it.
    std::unique_ptr<QFile> _partial;
    // The transfer's end, or the controller's: a download never outlives it suspended.
    kit::Waits _waits;
};
