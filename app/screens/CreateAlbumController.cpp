#include "screens/CreateAlbumController.h"

#include "kit/Navigator.h"

#include <QUrl>

QCoro::Task<std::optional<QString>> CreateAlbumController::ask() {
    const QVariant result =
        co_await kit::ServiceRegistry::current().get<kit::Navigator>().dialog(QUrl(component));
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

void CreateAlbumController::submit(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    kit::ServiceRegistry::current().get<kit::Navigator>().closeDialog(name);
}
