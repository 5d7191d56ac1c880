#include "screens/PlayingController.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"
#include "screens/CreateAlbumController.h"
#include "screens/MyCreateAlbumController.h"
#include "screens/ScreensLog.h"
#include "screens/ShareDoor.h"

PlayingController::PlayingController(ShareDoor* share, AlbumProvider& albums, QObject* parent)
    : BaseController(parent)
    , _share(share)
    , _albums(albums) {}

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
    kit::ServiceRegistry::current().get<kit::Navigator>().closeDialog();
}

void PlayingController::onAddAlbumClicked() {
    if (!UserUtil::isLogin()) {
        UiDoors::current().login();
        return;
    }
    if (!_albumPicker) {
        // Made on the picker's first use; one another page registered is used as it is.
        _ownsPicker = !kit::ServiceRegistry::current().isRegistered<MyCreateAlbumController>();
        _albumPicker = MyCreateAlbumController::findOrPut(_albums);
        emit albumPickerChanged();
    }
    emit albumPickerRequested();
}

void PlayingController::onAlbumPicked(const QVariant& albumId) {
    PlayService* service = PlayService::find();
    if (!service)
        return;
    const QString songId = service->currentSong()->id;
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
        const std::optional<QString> name = co_await CreateAlbumController::ask();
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
    PlayService* service = PlayService::find();
    if (!service || !_share)
        return;
    _share->share(service->currentSong()->id);
}

void PlayingController::onClose() {
    if (_ownsPicker) {
        _ownsPicker = false;
        kit::ServiceRegistry::current().remove<MyCreateAlbumController>();
    }
    BaseController::onClose();
}
