#pragma once

#include "screens/ShareDoor.h"

// Shares a song through the share dialog of the sign-in screens.
class ShareDialogDoor : public ShareDoor {
public:
    void share(const QString& songId) override;
};
