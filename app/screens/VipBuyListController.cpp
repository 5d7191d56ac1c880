#include "screens/VipBuyListController.h"

#include "api/UserProvider.h"
#include "shell/TaveloPage.h"

VipBuyListController::VipBuyListController(UserProvider& users, QObject* parent)
    : ListController(parent)
    , _provider(users) {}

void VipBuyListController::onReload() {
    QCoro::Task<> loading = loadList(_provider.vipBuyList(), _records, *_items);
    Q_UNUSED(loading);
}

void VipBuyListController::open(int index) {
    if (index < 0 || index >= _records.size())
        return;
    QCoro::Task<> opening = TaveloPage::vipSong.to({{QStringLiteral("id"), _records.at(index).id}});
    Q_UNUSED(opening);
}
