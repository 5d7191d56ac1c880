#include "screens/VipSongController.h"

#include "api/UserProvider.h"

VipSongController::VipSongController(QString memberId, QObject* parent)
    : ListController(parent)
    , _memberId(std::move(memberId)) {}

void VipSongController::onReload() {
    QCoro::Task<> loading =
        loadList(BaseApiProvider::find<UserProvider>().vipSong(_memberId), _songs, *_items);
    Q_UNUSED(loading);
}
