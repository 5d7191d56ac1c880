#include "screens/SingerController.h"

#include "api/SingerProvider.h"
#include "playback/PlayService.h"
#include "screens/ScreenItems.h"

#include <QPointer>

SingerController::SingerController(QString singerId, SingerProvider& singers, PlayService& player,
                                   QObject* parent)
    : BaseController(parent)
    , _singerId(std::move(singerId))
    , _singers(singers)
    , _player(player) {}

void SingerController::_setPageState(Detail value, Status status) {
    _value = std::move(value);
    _songs->setRows(_value ? _value->list : QList<SongBo>());
    setPageState(status);
}

void SingerController::onReload() {
    QCoro::Task<> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<> SingerController::load() {
    QPointer<SingerController> self(this);
    _setPageState(nullptr, Status::Loading);
    SingerProvider& provider = _singers;
    std::optional<SingerDetailBo> result = co_await provider.singer(_singerId);
    if (!self)
        co_return;
    if (!result) {
        _setPageState(nullptr, Status::Error);
        co_return;
    }
    _setPageState(std::make_shared<const SingerDetailBo>(std::move(*result)), Status::Content);
}

void SingerController::play(int index) {
    const QList<SongBo> list = _value ? _value->list : QList<SongBo>();
    if (index >= 0 && index < list.size())
        _player.setList(list, list.at(index).id);
}

QVariantMap SingerController::singer() const {
    return _value ? ScreenItems::singer(_value->singer) : QVariantMap();
}
