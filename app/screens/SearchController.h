#pragma once

#include "api/bo/SearchBo.h"
#include "screens/SearchResultModel.h"
#include "shell/BaseController.h"

#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class JumpNavigation;
class PlayService;
class SearchProvider;

// The search page: the query typed on the embedded keyboard, and one sideways list of the
// singers and songs found, each section showing five until it is opened.
class SearchController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the search route's binding")
    // The query field's text.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool songsCollapsed READ songsCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(bool singersCollapsed READ singersCollapsed NOTIFY collapsedChanged)
    // The result list in order: headers, tiles and toggles.
    Q_PROPERTY(SearchResultModel* items READ items CONSTANT)

public:
    using Result = std::shared_ptr<const SearchBo>;
    static constexpr int collapsedCount = SearchResultModel::collapsedCount;

    SearchController(SearchProvider& search, JumpNavigation& jumps, PlayService& player,
                     QObject* parent = nullptr);

    const Result& value() const { return _value; }
    void setPageState(Result value, Status status);

    QString query() const { return _query; }
    void setQuery(const QString& query);
    bool songsCollapsed() const { return _songsCollapsed; }
    bool singersCollapsed() const { return _singersCollapsed; }
    SearchResultModel* items() const { return _items; }

    // Signing in changes nothing on this page.
    void onReload() override {}

    // Runs the query as typed (not trimmed); the search button and the field's submit call it.
    Q_INVOKABLE void search();
    QCoro::Task<> runSearch();

    Q_INVOKABLE void toggleSongs();
    Q_INVOKABLE void toggleSingers();
    // The singer's page, and the song played at once; by index into the result's lists.
    Q_INVOKABLE void openSinger(int index);
    Q_INVOKABLE void playSong(int index);

signals:
    void queryChanged();
    void collapsedChanged();

private:
    void _setCollapsed(bool songs, bool singers);
    void _buildItems();

    SearchProvider& _search;
    JumpNavigation& _jumps;
    PlayService& _player;
    Result _value;
    QString _query;
    bool _songsCollapsed = true;
    bool _singersCollapsed = true;
    SearchResultModel* _items = new SearchResultModel(this);
    quint64 _generation = 0;
};
