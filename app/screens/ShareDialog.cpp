#include "screens/ShareDialog.h"

#include "kit/Navigator.h"
#include "screens/ScreenComponents.h"
#include "screens/ShareController.h"

#include <QPointer>
#include <QUrl>

ShareDialog::ShareDialog(SongProvider& songs, kit::Navigator& navigator)
    : _songs(songs)
    , _navigator(navigator) {}

ShareDialog::~ShareDialog() = default;

void ShareDialog::share(const QString& songId) {
    QCoro::Task<> showing = show(songId);
    Q_UNUSED(showing);
}

QCoro::Task<> ShareDialog::show(QString songId) {
    if (_controller)
        co_return;
    _controller = std::make_unique<ShareController>(std::move(songId), _songs);
    _controller->onInit();
    QPointer<ShareController> controller = _controller.get();
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.data())}};
    kit::Navigator& navigator = _navigator;
    co_await navigator.dialog(screenComponent(ScreenComponent::Share), properties, true,
                              kit::DialogLook{0.54, 300});
    // Gone with this dialog object when the run closed while the dialog was open.
    if (!controller)
        co_return;
    _controller->onClose();
    _controller.reset();
}
