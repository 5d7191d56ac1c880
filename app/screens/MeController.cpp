#include "screens/MeController.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/UserProvider.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "shell/TaveloPage.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr qint64 createdType = 0;
constexpr qint64 collectedType = 1;

} // namespace

MeController::MeController(UserProvider& users, AlbumProvider& albums, UserUtil& session, QObject* parent)
    : BaseController(parent)
    , _users(users)
    , _albums(albums)
    , _session(session) {}

void MeController::_setPageState(Me value, Status status) {
    _value = std::move(value);
    _sections->setSections(_value ? _value->list : QList<MeAlbumBo>());
    setPageState(status);
    emit meChanged();
}

void MeController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> MeController::load() {
    QPointer<MeController> self(this);
    _setPageState(nullptr, Status::Loading);
    // The providers outlive the page; the controller may go while a call runs.
    UserProvider& users = _users;
    AlbumProvider& albums = _albums;
    std::optional<UserBo> user = co_await users.info();
    if (!self)
        co_return;
    if (!user) {
        _setPageState(nullptr, Status::Error);
        co_return;
    }
    std::optional<QList<MeAlbumBo>> sections = co_await albums.userAlbum();
    if (!self)
        co_return;
    if (!sections) {
        _setPageState(nullptr, Status::Error);
        co_return;
    }
    // No empty view: a user without sections sees their own block alone.
    _setPageState(std::make_shared<const MeBo>(MeBo{std::move(*user), std::move(*sections)}),
                  Status::Content);
}

QCoro::Task<std::optional<bool>> MeController::_confirmDeleteAlbum(const AlbumBo& album) {
    MongolDialogOptions options;
    options.onConfirm = [] { GetUtil::back(true); };
    options.onCancel = [] { GetUtil::back(false); };
    const QString text = Strings::trParams(QStringLiteral("delete_album_warning"),
                                           {{QStringLiteral("album"), album.name.value_or(QString())}});
    const QVariant answer = co_await GetUtil::defaultMongolDialog(text, options);
    if (answer.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return answer.toBool();
}

QCoro::Task<> MeController::deleteAlbumIfNeed(AlbumBo album, qint64 type) {
    QPointer<MeController> self(this);
    // Named first: GCC 12 miscompiles a member call's result awaited in place.
    kit::Waits& pauses = waits();
    if (co_await pauses.sleep(200ms) == kit::Waits::Outcome::closed || !self)
        co_return;
    const std::optional<bool> confirmed = co_await _confirmDeleteAlbum(album);
    if (!self || confirmed != true)
        co_return;
    AlbumProvider& provider = _albums;
    std::optional<QString> done;
    if (type == createdType)
        done = co_await provider.deleteCreated(album.id);
    else if (type == collectedType)
        done = co_await provider.unFavorite(album.id);
    else
        co_return;
    if (!done)
        co_return;
    // Its page would show an album that no longer exists.
    if (type == createdType)
        TaveloPage::album.close({{QStringLiteral("id"), album.id}});
    if (self)
        _deleteAlbumNotify(type, album.id);
}

void MeController::_deleteAlbumNotify(qint64 type, const QString& albumId) {
    if (!_value)
        return;
    auto me = std::make_shared<MeBo>(*_value);
    for (MeAlbumBo& section : me->list) {
        if (section.type == type)
            section.list.removeIf([&](const AlbumBo& album) { return album.id == albumId; });
    }
    _value = std::move(me);
    _sections->setSections(_value->list);
    emit meChanged();
}

const AlbumBo* MeController::_album(int section, int index) const {
    if (!_value || section < 0 || section >= _value->list.size())
        return nullptr;
    const QList<AlbumBo>& albums = _value->list.at(section).list;
    return index >= 0 && index < albums.size() ? &albums.at(index) : nullptr;
}

void MeController::openAlbum(int section, int index) {
    if (const AlbumBo* album = _album(section, index)) {
        QCoro::Task<> opening = TaveloPage::album.to({{QStringLiteral("id"), album->id}});
        Q_UNUSED(opening);
    }
}

void MeController::deleteAlbum(int section, int index) {
    const AlbumBo* album = _album(section, index);
    if (!album || !_value->list.at(section).type)
        return;
    QCoro::Task<> deleting = deleteAlbumIfNeed(*album, *_value->list.at(section).type);
    Q_UNUSED(deleting);
}

void MeController::logout() {
    QCoro::Task<> leaving = _session.logout();
    Q_UNUSED(leaving);
}

QVariantMap MeController::user() const {
    if (!_value)
        return {};
    const UserBo& user = _value->user;
    const QString homedown = user.homedown.value_or(QString());
    return {{QStringLiteral("name"), user.name},
            {QStringLiteral("photos"), user.photos},
            {QStringLiteral("homedown"), homedown},
            {QStringLiteral("showHometown"), !homedown.isEmpty()},
            {QStringLiteral("hometown"), Strings::tr(QStringLiteral("hometown")) + homedown},
            {QStringLiteral("showMembership"), user.vip == 1},
            {QStringLiteral("memberTitle"),
             Strings::tr(QStringLiteral("member_time")) + QStringLiteral(" \uE238  ")},
            {QStringLiteral("membertime"), user.membertime.value_or(QString())}};
}
