#include "screens/SingersController.h"

#include "api/SingerProvider.h"
#include "shell/TaveloPage.h"

SingersController::SingersController(SingerProvider& singers, QObject* parent)
    : ListController(parent)
    , _provider(singers) {}

void SingersController::onReload() {
    loadFilter(QString());
}

void SingersController::loadFilter(const QString& filter) {
    QCoro::Task<> loading = load(filter);
    Q_UNUSED(loading);
}

QCoro::Task<> SingersController::load(QString filter) {
    return loadList(_provider.singers(std::move(filter)), _singers, *_items);
}

void SingersController::open(int index) {
    if (index < 0 || index >= _singers.size())
        return;
    QCoro::Task<> opening = TaveloPage::singer.to({{QStringLiteral("id"), _singers.at(index).id}});
    Q_UNUSED(opening);
}
