#include "screens/AlbumController.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "playback/PlayService.h"
#include "screens/ScreenItems.h"
#include "screens/ScreensLog.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString collected = QStringLiteral("2");
const QString notCollected = QStringLiteral("1");

} // namespace

AlbumController::AlbumController(QString albumId, AlbumProvider& albums, const UserUtil& session,
                                 PlayService& player, QObject* parent)
    : BaseController(parent)
    , _albumId(std::move(albumId))
    , _albums(albums)
    , _session(session)
    , _player(player) {
    connect(&_session, &UserUtil::userIdChanged, this, [this] {
        if (canDelete() != _canDelete) {
            _canDelete = canDelete();
            emit canDeleteChanged();
        }
    });
}

bool AlbumController::isCollected(const AlbumBo& album) {
    return album.isfavorite == collected;
}

int AlbumController::favoriteCount(const AlbumBo& album) {
    bool ok = false;
    const int count = album.fnum.trimmed().toInt(&ok);
    return ok ? count : 0;
}

void AlbumController::_setPageState(Detail value, Status status) {
    _value = std::move(value);
    _songs->setRows(_value ? _value->songs : QList<SongBo>());
    setPageState(status);
    if (canDelete() != _canDelete) {
        _canDelete = canDelete();
        emit canDeleteChanged();
    }
}

void AlbumController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> AlbumController::load() {
    QPointer<AlbumController> self(this);
    _setDrawnPending(false);
    _setPageState(nullptr, Status::Loading);
    AlbumProvider& provider = _albums;
    std::optional<AlbumDetailBo> result = co_await provider.album(_albumId);
    if (!self)
        co_return;
    if (!result) {
        _setPageState(nullptr, Status::Error);
        co_return;
    }
    // An album without songs is still an album: there is no empty view.
    _setPageState(std::make_shared<const AlbumDetailBo>(std::move(*result)), Status::Content);
    _setDrawnPending(true);
}

void AlbumController::onFrameDrawn() {
    if (!_drawnPending)
        return;
    qCDebug(lcScreens) << "album page drawn with" << _songs->count() << "songs";
    _setDrawnPending(false);
}

void AlbumController::_setDrawnPending(bool pending) {
    if (pending == _drawnPending)
        return;
    _drawnPending = pending;
    emit awaitingFrameChanged();
}

void AlbumController::_showAlbum(const AlbumBo& album) {
    if (_value)
        _setPageState(std::make_shared<const AlbumDetailBo>(_value->copyWith(album)), Status::Content);
}

QCoro::Task<> AlbumController::toggleFavorite() {
    if (!_value)
        co_return;
    QPointer<AlbumController> self(this);
    const AlbumBo before = _value->album;
    const bool was = isCollected(before);
    const int count = favoriteCount(before);
    // Optimistic: the new state shows before the service has answered. A count the service got
    // wrong never goes below nothing.
    _showAlbum(was ? before.copyWith(QString::number(std::max(0, count - 1)), notCollected)
                   : before.copyWith(QString::number(count + 1), collected));
    AlbumProvider& provider = _albums;
    std::optional<QString> done;
    if (was)
        done = co_await provider.unFavorite(before.idsText());
    else
        done = co_await provider.favorite(before.idsText());
    if (!self || done)
        co_return;
    // Put back only the album this toggle changed; a reload in between has the service's word.
    if (_value && _value->album.id == before.id)
        _showAlbum(before.copyWith(QString::number(count), was ? collected : notCollected));
}

QCoro::Task<> AlbumController::deleteMusic(QString songId) {
    QPointer<AlbumController> self(this);
    // Named first: GCC 12 miscompiles a member call's result awaited in place.
    kit::Waits& pauses = waits();
    if (co_await pauses.sleep(200ms) == kit::Waits::Outcome::closed || !self)
        co_return;
    MongolDialogOptions options;
    options.onConfirm = [] { GetUtil::back(true); };
    options.onCancel = [] { GetUtil::back(false); };
    const QVariant answer =
        co_await GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("delete_song_warning")), options);
    if (!self || !_value || answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return;
    const QString albumIds = _value->album.idsText();
    AlbumProvider& provider = _albums;
    const std::optional<QString> done = co_await provider.removeMusic(albumIds, songId);
    if (!self || !done || !_value)
        co_return;
    QList<SongBo> songs = _value->songs;
    songs.removeIf([&](const SongBo& song) { return song.id == songId; });
    _setPageState(std::make_shared<const AlbumDetailBo>(_value->copyWith(std::nullopt, songs)),
                  Status::Content);
}

void AlbumController::play(int index) {
    if (_value && index >= 0 && index < _value->songs.size())
        _player.setList(_value->songs, _value->songs.at(index).id);
}

void AlbumController::onToggleFavorite() {
    QCoro::Task<> toggling = toggleFavorite();
    Q_UNUSED(toggling);
}

void AlbumController::onDeleteMusic(const QString& songId) {
    QCoro::Task<> deleting = deleteMusic(songId);
    Q_UNUSED(deleting);
}

QVariantMap AlbumController::album() const {
    if (!_value)
        return {};
    QVariantMap map = ScreenItems::album(_value->album);
    map.insert(QStringLiteral("fnum"), _value->album.fnum);
    return map;
}

bool AlbumController::isFavorite() const {
    return _value && isCollected(_value->album);
}

QString AlbumController::favoriteLabel() const {
    if (!_value)
        return {};
    return Strings::tr(isFavorite() ? QStringLiteral("did_favorite") : QStringLiteral("favorite")) +
           QStringLiteral(" (") + _value->album.fnum + QLatin1Char(')');
}

bool AlbumController::canDelete() const {
    const QString userId = _session.userId();
    return _value && !userId.isEmpty() && _value->album.userid == userId;
}
