#pragma once

#include <QString>

// How the playing page asks for a song to be shared: the share dialog (ShareDialog) in a run,
// a recorder in tests of the page.
class ShareDoor {
public:
    virtual ~ShareDoor() = default;
    virtual void share(const QString& songId) = 0;
};
