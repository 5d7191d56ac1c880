#pragma once

#include "screens/ShareDoor.h"

#include <QString>

#include <qcorotask.h>

#include <memory>

class ShareController;
class SongProvider;

namespace kit {
class Navigator;
}

// The share dialog: the song's share link, asked of the service, drawn as a QR code. One at a
// time: a request while one is open opens nothing. It owns the dialog's controller while the
// dialog is open.
class ShareDialog final : public ShareDoor {
public:
    ShareDialog(SongProvider& songs, kit::Navigator& navigator);
    ~ShareDialog() override;

    void share(const QString& songId) override;
    // Shows the dialog for the song and completes when it is closed.
    QCoro::Task<> show(QString songId);

    // The open dialog's controller; null while none is open.
    ShareController* controller() const { return _controller.get(); }

private:
    SongProvider& _songs;
    kit::Navigator& _navigator;
    std::unique_ptr<ShareController> _controller;
};
