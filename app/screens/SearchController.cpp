#include "screens/SearchController.h"

#include "api/BaseApiProvider.h"
#include "api/SearchProvider.h"
#include "api/bo/JumpBo.h"
#include "playback/PlayService.h"
#include "screens/JumpNavigation.h"
#include "screens/ScreensLog.h"

#include <QPointer>
#include <QVariantMap>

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
    QVariantList items;
    if (_value) {
        auto section = [&](const QString& title, qsizetype count, bool collapsed, const QString& kind,
                           auto&& tile) {
            if (count == 0)
                return;
            items << QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")},
                                 {QStringLiteral("title"), title}};
            const qsizetype shown = collapsed ? std::min<qsizetype>(count, collapsedCount) : count;
            for (qsizetype i = 0; i < shown; ++i)
                items << tile(int(i));
            if (count > collapsedCount)
                items << QVariantMap{{QStringLiteral("kind"), QStringLiteral("toggle")},
                                     {QStringLiteral("section"), kind},
                                     {QStringLiteral("collapsed"), collapsed}};
        };
        section(QStringLiteral("singer"), _value->singer.size(), _singersCollapsed, QStringLiteral("singer"),
                [&](int i) {
                    const SingerBo& singer = _value->singer.at(i);
                    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("singer")},
                                       {QStringLiteral("index"), i},
                                       {QStringLiteral("title"), singer.name},
                                       {QStringLiteral("photos"), singer.photos},
                                       {QStringLiteral("hasResume"), singer.resume.has_value()},
                                       {QStringLiteral("subtitle"), singer.resume.value_or(QString())}};
                });
        section(QStringLiteral("song"), _value->list.size(), _songsCollapsed, QStringLiteral("song"),
                [&](int i) {
                    const SongBo& song = _value->list.at(i);
                    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("song")},
                                       {QStringLiteral("index"), i},
                                       {QStringLiteral("title"), song.name},
                                       {QStringLiteral("subtitle"), song.sn}};
                });
    }
    _items = std::move(items);
    emit itemsChanged();
}
