#include "screens/ShareController.h"

#include "api/SongProvider.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include <QPointer>
#include <QUrl>

ShareController::ShareController(QString songId, SongProvider& songs, QObject* parent)
    : BaseController(parent)
    , _songId(std::move(songId))
    , _songs(songs) {}

void ShareController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> ShareController::load() {
    QPointer<ShareController> self(this);
    _value.clear();
    setPageState(Status::Loading);
    SongProvider& provider = _songs;
    const std::optional<QString> link = co_await provider.share(_songId);
    if (!self)
        co_return;
    if (!link || link->isEmpty()) {
        setPageState(Status::Error);
        co_return;
    }
    _value = *link;
    setPageState(Status::Content);
}

QUrl ShareController::component() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/Share.qml"));
}

QCoro::Task<> ShareController::show(QString songId, SongProvider& songs) {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    // One share dialog at a time: a second request replaces nothing while one is open.
    if (registry.find<ShareController>())
        co_return;
    QPointer<ShareController> controller =
        BaseController::put(std::make_unique<ShareController>(std::move(songId), songs));
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.data())}};
    co_await kit::ServiceRegistry::current().get<kit::Navigator>().dialog(component(), properties, true,
                                                                          kit::DialogLook{0.54, 300});
    if (controller && registry.find<ShareController>() == controller)
        registry.remove<ShareController>();
}
