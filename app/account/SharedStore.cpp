#include "account/SharedStore.h"

SharedStore::SharedStore() = default;

SharedStore::~SharedStore() {
    if (settings)
        settings->sync();
}
