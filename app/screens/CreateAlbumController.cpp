#include "screens/CreateAlbumController.h"

#include "screens/ScreenComponents.h"

QCoro::Task<std::optional<QString>> CreateAlbumController::ask(kit::Navigator& navigator) {
    const QVariant result = co_await navigator.dialog(screenComponent(ScreenComponent::CreateAlbum));
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

void CreateAlbumController::setNavigator(kit::Navigator* navigator) {
    if (navigator == _navigator)
        return;
    _navigator = navigator;
    emit navigatorChanged();
}

void CreateAlbumController::submit(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty() || !_navigator)
        return;
    _navigator->closeDialog(name);
}
