#pragma once

namespace kit {
class ServiceRegistry;
}

// What the screens room makes for a run, called by the composition root once the services it
// builds on are registered (the API's providers, the signed-in session, the navigator; the play
// service may still wait for its first lookup).

// Where the pages' links and the song rows' menus lead: JumpNavigation and SongActions. Both
// act on the play service, so both are made on their first lookup, as it is.
void registerScreenLinks(kit::ServiceRegistry& registry);
// Everything of the room: the links above and what the pages open over themselves.
void registerScreens(kit::ServiceRegistry& registry);
