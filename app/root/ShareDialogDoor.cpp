#include "root/ShareDialogDoor.h"

#include "screens/ShareController.h"

void ShareDialogDoor::share(const QString& songId) {
    ShareController::show(songId, _songs);
}
