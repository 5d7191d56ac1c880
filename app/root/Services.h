#pragma once

#include <qcorotask.h>

class QQuickWindow;

namespace kit {
class ServiceRegistry;
}

// The long-lived services and platform pieces that start-up brings up. Each room fills its
// own function as it lands; until then these are the seams.
namespace services {

// Step 2: the media engine. Its library is registered here; the player loads it on a worker
// thread when sound is first wanted (see MpvPlayer): a run in which nothing plays never maps
// libmpv and the ~160 libraries only it brings (some 34 MB resident).
void initMediaEngine();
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
// The window's keyboard shortcuts, over the play service and the frame (after the root is shown).
void installKeyShortcuts(QQuickWindow& window, kit::ServiceRegistry& registry);

} // namespace services
