#pragma once

#include "api/bo/JumpBo.h"

class PlayService;
class UserUtil;

// Follows the link of a home-page item or of a section's "more": it acts on every field of the
// link that is set, in the fixed order newsong, vip, singer, singerid, groupid, albumid, songid,
// weburl, url. Each starts its own navigation without waiting for the others, so the last page
// opened ends on top.
class JumpNavigation {
public:
    JumpNavigation(PlayService& player, const UserUtil& session);

    void jump(const JumpBo& link) const;

private:
    PlayService& _player;
    const UserUtil& _session;
};
