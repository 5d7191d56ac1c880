#pragma once

#include <qcorotask.h>

namespace kit {
class ServiceRegistry;
}

// The long-lived services and platform pieces that start-up brings up. Each room fills its
// own function as it lands; until then these are the seams.
namespace services {

// Step 2: the media engine. Its library is registered here and loaded by loadMediaEngine().
void initMediaEngine();
// Once start-up has drawn the home page (or a song is played first): the engine's library
// loads on a worker thread. Loading it holds the dynamic loader's lock for its whole ~0.1 s,
// and until the home page is drawn the UI thread keeps loading plug-ins (keychain, QML
// modules, image formats, TLS) and binding their functions, which would wait for that lock.
void loadMediaEngine();
// Step 3: the local object store.
QCoro::Task<bool> openObjectStore();
// Step 4: the system media session with its one audio handler.
QCoro::Task<bool> startMediaSession();
// Before the root is drawn: the signed-in session, the picture cache its views find in the
// registry, and the browser.
void registerViewServices();
// The frame's objects that its views reach (toasts, what plays, the privacy consent, the rail and
// title strip, over the registered WindowFrame) and the drawn doors, before the root is drawn.
void registerShell(kit::ServiceRegistry& registry);
// The root's initial binding: the download service at once, the play and lyrics services lazily.
void registerInitialServices();
// Where the pages' links lead: pages, the browser, or for a song the play service.
void registerLinks(kit::ServiceRegistry& registry);

} // namespace services
