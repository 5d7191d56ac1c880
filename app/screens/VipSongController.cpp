#include "screens/VipSongController.h"

#include "api/UserProvider.h"

VipSongController::VipSongController(QString memberId, UserProvider& users, QObject* parent)
    : ListController(parent)
    , _memberId(std::move(memberId))
    , _provider(users) {}

void VipSongController::onReload() {
    QCoro::Task<> loading = loadList(_provider.vipSong(_memberId), _songs, *_items);
    Q_UNUSED(loading);
}
