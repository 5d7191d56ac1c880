#include "screens/SearchResultModel.h"

#include <tuple>

SearchResultModel::SearchResultModel(QObject* parent)
    : ListModelBase(parent) {}

void SearchResultModel::show(const SearchBo* result, bool singersCollapsed, bool songsCollapsed) {
    QList<Row> rows;
    const auto section = [&](bool songs, qsizetype count, bool collapsed, auto&& tile) {
        if (count == 0)
            return;
        rows.append(Row{Kind::header,
                        songs,
                        0,
                        false,
                        songs ? QStringLiteral("song") : QStringLiteral("singer"),
                        {},
                        false,
                        {}});
        const qsizetype shown = collapsed ? std::min<qsizetype>(count, collapsedCount) : count;
        for (qsizetype i = 0; i < shown; ++i)
            rows.append(tile(int(i)));
        if (count > collapsedCount)
            rows.append(Row{Kind::toggle, songs, 0, collapsed, {}, {}, false, {}});
    };
    if (result) {
        section(false, result->singer.size(), singersCollapsed, [&](int i) {
            const SingerBo& singer = result->singer.at(i);
            return Row{Kind::singer,
                       false,
                       i,
                       false,
                       singer.name,
                       singer.resume.value_or(QString()),
                       singer.resume.has_value(),
                       singer.photos};
        });
        section(true, result->list.size(), songsCollapsed, [&](int i) {
            const SongBo& song = result->list.at(i);
            return Row{Kind::song, true, i, false, song.name, song.sn, false, {}};
        });
    }
    replaceRows(_rows, rows, [](const Row& row) { return std::make_tuple(row.kind, row.songs, row.index); });
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    switch (role) {
    case KindRole:
        switch (row.kind) {
        case Kind::header:
            return QStringLiteral("header");
        case Kind::singer:
            return QStringLiteral("singer");
        case Kind::song:
            return QStringLiteral("song");
        case Kind::toggle:
            return QStringLiteral("toggle");
        }
        return {};
    case SectionRole:
        return row.songs ? QStringLiteral("song") : QStringLiteral("singer");
    case ItemIndexRole:
        return row.index;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case HasResumeRole:
        return row.hasResume;
    case PhotosRole:
        return row.photos;
    case CollapsedRole:
        return row.collapsed;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const {
    return {{KindRole, "kind"},     {SectionRole, "section"},    {ItemIndexRole, "itemIndex"},
            {NameRole, "name"},     {DetailRole, "detail"},      {HasResumeRole, "hasResume"},
            {PhotosRole, "photos"}, {CollapsedRole, "collapsed"}};
}
