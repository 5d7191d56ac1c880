#include "screens/PlayingController.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "playback/PlayService.h"
#include "screens/CreateAlbumController.h"
#include "screens/MyCreateAlbumController.h"
#include "screens/ScreensLog.h"
#include "screens/ShareDoor.h"

PlayingController::PlayingController(ShareDoor* share, AlbumProvider& albums, PlayService& player,
                                     kit::Navigator& navigator, const UserUtil& session, QObject* parent)
    : BaseController(parent)
    , _share(share)
    , _albums(albums)
    , _player(player)
    , _navigator(navigator)
    , _session(session) {}

PlayingController::~PlayingController() {
    onClose();
}

void PlayingController::setShown(bool shown) {
    if (shown == _shown)
        return;
    _shown = shown;
    emit shownChanged();
}

void PlayingController::onFrameDrawn() {
    if (!awaitingFrame())
        return;
    _drawn = true;
    emit awaitingFrameChanged();
    setShown(true);
}

void PlayingController::_setClosing() {
    if (_closing)
        return;
    const bool awaiting = awaitingFrame();
    _closing = true;
    if (awaiting != awaitingFrame())
        emit awaitingFrameChanged();
}

void PlayingController::collapse() {
    // A second request (a double click) must not cut the slide short.
    if (_closing)
        return;
    _setClosing();
    if (!_shown) {
        // Not up yet: there is no slide whose end would close the page.
        onSlideEnded();
        return;
    }
    setShown(false);
}

void PlayingController::onSlideEnded() {
    if (_shown)
        return;
    _setClosing();
    _navigator.closeDialog();
}

void PlayingController::onAddAlbumClicked() {
    if (_session.userId().isEmpty()) {
        UiDoors::current().login();
        return;
    }
    if (!_albumPicker) {
        _albumPicker = std::make_unique<MyCreateAlbumController>(_albums);
        _albumPicker->onInit();
        emit albumPickerChanged();
    }
    emit albumPickerRequested();
}

void PlayingController::onAlbumPicked(const QVariant& albumId) {
    const QString songId = _player.currentSong()->id;
    if (songId.isEmpty())
        return;
    std::optional<QString> album;
    if (albumId.isValid() && !albumId.isNull() && !albumId.toString().isEmpty())
        album = albumId.toString();
    addAlbum(album, songId);
}

QCoro::Task<> PlayingController::addAlbum(std::optional<QString> albumId, QString songId) {
    // The provider outlives the page (it is registered for the process), the page may not.
    AlbumProvider* albums = &_albums;
    if (!albumId) {
        kit::Navigator& navigator = _navigator;
        const std::optional<QString> name = co_await CreateAlbumController::ask(navigator);
        if (!name || name->isEmpty())
            co_return;
        const std::optional<QString> created = co_await albums->addAlbum(*name);
        if (!created)
            co_return;
        albumId = *created;
    }
    const std::optional<QString> added = co_await albums->addMusic(*albumId, songId);
    if (added)
        ToastUtil::show(Strings::tr(QStringLiteral("did_favorite")));
}

void PlayingController::share() {
    if (_share)
        _share->share(_player.currentSong()->id);
}

void PlayingController::onClose() {
    if (_albumPicker)
        _albumPicker->onClose();
    BaseController::onClose();
}
