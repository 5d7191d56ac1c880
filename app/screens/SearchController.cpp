#include "screens/SearchController.h"

#include "api/BaseApiProvider.h"
#include "api/SearchProvider.h"
#include "api/bo/JumpBo.h"
#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"
#include "screens/JumpNavigation.h"
#include "screens/ScreensLog.h"

#include <QPointer>

SearchController::SearchController(QObject* parent)
    : BaseController(parent) {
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
    std::optional<SearchBo> result = co_await BaseApiProvider::find<SearchProvider>().search(query);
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
    if (JumpNavigation* jumps = kit::ServiceRegistry::current().find<JumpNavigation>())
        jumps->jump(link);
    else
        qCWarning(lcScreens) << "no link navigation to open a singer";
}

void SearchController::playSong(int index) {
    if (!_value || index < 0 || index >= _value->list.size())
        return;
    if (PlayService* service = kit::ServiceRegistry::current().find<PlayService>())
        service->play(_value->list.at(index));
    else
        qCWarning(lcScreens) << "no play service to play a search result";
}

void SearchController::_buildItems() {
    _items->show(_value.get(), _singersCollapsed, _songsCollapsed);
}
