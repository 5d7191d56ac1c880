#include "screens/ListController.h"

void ListController::_setItems(QVariantList items, Status status) {
    _items = std::move(items);
    setPageState(status);
}
