#pragma once

#include "kit/Waits.h"

#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <memory>

class UpdateController;
class VersionProvider;

namespace kit {
class Navigator;
}

// Whether a newer version exists, and what the user is offered: a message, the web page of the
// new version, or the download of its installer in the update dialog, which downloads only once
// the user asks for it there. The home page runs it
// after each of its reloads; the root registers it, tests register their own.
class UpdateCheck {
public:
    // Asks `versions`; the update dialog opens over `navigator`.
    UpdateCheck(VersionProvider& versions, kit::Navigator& navigator,
                std::chrono::milliseconds pause = std::chrono::seconds(1));
    virtual ~UpdateCheck();

    virtual QCoro::Task<> run();

    // An address whose path ends exactly in ".exe" or ".dmg" names an installer; anything else
    // is a web page (".EXE" included, and an address whose query alone ends so).
    static bool isInstaller(const QString& address);
    static QUrl updateComponent();

protected:
    // Opens the update dialog for the installer; `closable` for an optional update.
    virtual QCoro::Task<> openUpdate(QString address, bool closable);
    virtual void openWeb(const QString& address);

private:
    VersionProvider& _versions;
    kit::Navigator& _navigator;
    // The update dialog's controller while the dialog is open.
    std::unique_ptr<UpdateController> _update;
    std::chrono::milliseconds _pause;
    // The pause before the check: it ends, and the check with it, when the check goes.
    kit::Waits _waits;
};
