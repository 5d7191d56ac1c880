#include "screens/UpdateCheck.h"

#include "api/VersionProvider.h"
#include "base/HostConfig.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "base/UrlUtil.h"
#include "kit/Navigator.h"
#include "screens/ScreenComponents.h"
#include "screens/ScreensLog.h"
#include "screens/UpdateController.h"

#include <QPointer>
#include <QUrl>

UpdateCheck::UpdateCheck(VersionProvider& versions, kit::Navigator& navigator,
                         std::chrono::milliseconds pause)
    : _versions(versions)
    , _navigator(navigator)
    , _pause(pause) {}

UpdateCheck::~UpdateCheck() {
    _waits.close();
}

bool UpdateCheck::isInstaller(const QString& address) {
    // The path alone names the file: whatever a query or fragment ends with names nothing.
    const QString path = QUrl(address).path();
    return path.endsWith(QLatin1String(".exe")) || path.endsWith(QLatin1String(".dmg"));
}

QUrl UpdateCheck::updateComponent() {
    return screenComponent(ScreenComponent::Update);
}

QCoro::Task<> UpdateCheck::run() {
    if (co_await _waits.sleep(_pause) == kit::Waits::Outcome::closed)
        co_return;
    VersionProvider& versions = _versions;
    const std::optional<VersionBo> version = co_await versions.checkUpdate();
    if (!version || version->type == 0)
        co_return;
    const qint64 type = version->type;
    const QString address = version->web.value_or(HostConfig::webUrl(QString()).toString());
    const bool installer = isInstaller(address);

    QVariant result = false;
    if (version->text && !version->text->isEmpty()) {
        MongolDialogOptions options;
        options.barrierDismissible = false;
        if (type == 1) {
            options.onConfirm = [] { GetUtil::back(true); };
            options.onCancel = [] { GetUtil::back(); };
        } else if (type == 2) {
            options.textConfirm = Strings::tr(QStringLiteral("know"));
            if (installer)
                options.onConfirm = [] { GetUtil::back(true); };
            else
                // A required update with a web page: the message stays, the page can be opened again.
                options.onConfirm = [this, address] { openWeb(address); };
        } else {
            options.textConfirm = Strings::tr(QStringLiteral("know"));
            options.onConfirm = [] { GetUtil::back(); };
        }
        result = co_await GetUtil::defaultMongolDialog(*version->text, std::move(options));
    }
    if (!((type == 1 && result.toBool()) || type == 2))
        co_return;
    if (installer)
        co_await openUpdate(address, type == 1);
    else
        openWeb(address);
}

void UpdateCheck::openWeb(const QString& address) {
    UrlUtil::openWeb(address);
}

QCoro::Task<> UpdateCheck::openUpdate(QString address, bool closable) {
    // A controller still open is reused: its download is not started twice.
    QPointer<UpdateController> controller = _update.get();
    if (!controller) {
        _update = std::make_unique<UpdateController>(address);
        _update->onInit();
        controller = _update.get();
    }
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.data())},
        {QStringLiteral("closable"), closable}};
    // Escape does what its close button does; an update that must be taken has neither.
    kit::DialogLook look;
    look.escapeCloses = closable;
    kit::Navigator& navigator = _navigator;
    co_await navigator.dialog(updateComponent(), properties, false, look);
    // The controller goes with this check: while it is there, so is the check.
    if (controller && _update.get() == controller) {
        _update->onClose();
        _update.reset();
    }
}
