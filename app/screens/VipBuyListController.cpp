#include "screens/VipBuyListController.h"

#include "api/UserProvider.h"
#include "shell/TaveloPage.h"

void VipBuyListController::onReload() {
    QCoro::Task<> loading = loadList(BaseApiProvider::find<UserProvider>().vipBuyList(), _records, *_items);
    Q_UNUSED(loading);
}

void VipBuyListController::open(int index) {
    if (index < 0 || index >= _records.size())
        return;
    QCoro::Task<> opening = TaveloPage::vipSong.to({{QStringLiteral("id"), _records.at(index).id}});
    Q_UNUSED(opening);
}
