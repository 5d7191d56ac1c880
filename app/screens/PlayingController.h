#pragma once

#include "screens/MyCreateAlbumController.h"
#include "shell/BaseController.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>
#include <optional>

class AlbumProvider;
class PlayService;
class ShareDoor;
class UserUtil;

namespace kit {
class Navigator;
}

// The playing page while it is open: whether it is slid into view, and what its buttons do
// (add the song to an album, share it).
class PlayingController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Playing each time the page opens")
    // Whether the page is slid into place; false while it comes up and while it goes away.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Whether the page's next drawn frame should be reported (through onFrameDrawn).
    Q_PROPERTY(bool awaitingFrame READ awaitingFrame NOTIFY awaitingFrameChanged)
    // The album picker's page state: null until the picker is first asked for.
    Q_PROPERTY(MyCreateAlbumController* albumPicker READ albumPicker NOTIFY albumPickerChanged)

public:
    // The page is a dialog of `navigator`; the song it acts on is the current one of `player`.
    // `share` may be null: the share button does nothing.
    PlayingController(ShareDoor* share, AlbumProvider& albums, PlayService& player, kit::Navigator& navigator,
                      const UserUtil& session, QObject* parent = nullptr);
    ~PlayingController() override;

    bool shown() const { return _shown; }
    void setShown(bool shown);

    bool awaitingFrame() const { return !_drawn && !_closing; }
    // The page's first frame is on screen (it starts below the window): it slides up now.
    Q_INVOKABLE void onFrameDrawn();
    // Slides the page away; it closes when the slide has ended.
    Q_INVOKABLE void collapse();
    // The page's slide has ended.
    Q_INVOKABLE void onSlideEnded();

    // The add-to-album button: the album picker for a signed-in user, otherwise the sign-in.
    Q_INVOKABLE void onAddAlbumClicked();
    MyCreateAlbumController* albumPicker() const { return _albumPicker.get(); }
    // The picker's choice (null: a new album) for the song that plays.
    Q_INVOKABLE void onAlbumPicked(const QVariant& albumId);
    // Adds the song to the album, creating the album first (its name asked) when none is given.
    QCoro::Task<> addAlbum(std::optional<QString> albumId, QString songId);
    // The share button: the current song.
    Q_INVOKABLE void share();

    void onClose() override;

signals:
    void shownChanged();
    void awaitingFrameChanged();
    // The picker panel should open.
    void albumPickerRequested();
    void albumPickerChanged();

private:
    void _setClosing();

    ShareDoor* _share;
    AlbumProvider& _albums;
    PlayService& _player;
    kit::Navigator& _navigator;
    const UserUtil& _session;
    bool _shown = false;
    bool _closing = false;
    bool _drawn = false;
    // Made on the picker's first use, it lives as long as the page.
    std::unique_ptr<MyCreateAlbumController> _albumPicker;
};
