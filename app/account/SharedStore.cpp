#include "account/SharedStore.h"

SharedStore::SharedStore(std::unique_ptr<TokenVault> vault, std::chrono::milliseconds tokenWait)
    : vault(vault ? std::move(vault) : std::make_unique<SystemTokenVault>())
    , tokenWait(tokenWait) {}

SharedStore::~SharedStore() {
    if (settings)
        settings->sync();
}
