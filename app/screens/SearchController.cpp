#include "screens/SearchController.h"

#include "api/BaseApiProvider.h"
#include "api/SearchProvider.h"
#include "api/bo/JumpBo.h"
#include "playback/PlayService.h"
#include "screens/JumpNavigation.h"
#include "screens/ScreensLog.h"

#include <QPointer>

SearchController::SearchController(SearchProvider& search, JumpNavigation& jumps, PlayService& player,
                                   QObject* parent)
    : BaseController(parent)
    , _search(search)
    , _jumps(jumps)
    , _player(player) {
    // Nothing searched yet: the empty view.
    setPageState(nullptr, Status::Empty);
}

void SearchController::setPageState(Result value, Status status) {
    _value = std::move(value);
    _buildItems();
    BaseController::setPageState(status);
}

void SearchController::setQuery(const QString& query) {
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
}

void SearchController::search() {
    QCoro::Task<> running = runSearch();
    Q_UNUSED(running);
}

QCoro::Task<> SearchController::runSearch() {
    _setCollapsed(true, true);
    const QString query = _query; // as typed: spaces are part of it
    const quint64 generation = ++_generation;
    if (query.isEmpty()) {
        setPageState(nullptr, Status::Empty);
        co_return;
    }
    setPageState(nullptr, Status::Loading);
    QPointer<SearchController> self(this);
    SearchProvider& provider = _search;
    std::optional<SearchBo> result = co_await provider.search(query);
    // A later search (or the page closing) makes this answer stale.
    if (!self || generation != _generation)
        co_return;
    if (!result) {
        setPageState(nullptr, Status::Error);
        co_return;
    }
    if (result->list.isEmpty() && result->singer.isEmpty()) {
        setPageState(nullptr, Status::Empty);
        co_return;
    }
    setPageState(std::make_shared<const SearchBo>(std::move(*result)), Status::Content);
}

void SearchController::toggleSongs() {
    _setCollapsed(!_songsCollapsed, _singersCollapsed);
}

void SearchController::toggleSingers() {
    _setCollapsed(_songsCollapsed, !_singersCollapsed);
}

void SearchController::_setCollapsed(bool songs, bool singers) {
    if (songs == _songsCollapsed && singers == _singersCollapsed)
        return;
    _songsCollapsed = songs;
    _singersCollapsed = singers;
    emit collapsedChanged();
    _buildItems();
}

void SearchController::openSinger(int index) {
    if (!_value || index < 0 || index >= _value->singer.size())
        return;
    JumpBo link;
    link.singerid = _value->singer.at(index).id; // the singer's own page
    _jumps.jump(link);
}

void SearchController::playSong(int index) {
    if (!_value || index < 0 || index >= _value->list.size())
        return;
    _player.play(_value->list.at(index));
}

void SearchController::_buildItems() {
    _items->show(_value.get(), _singersCollapsed, _songsCollapsed);
}
