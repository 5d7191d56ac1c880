#include "screens/SongListModel.h"

#include "screens/ScreenItems.h"

SongListModel::SongListModel(QObject* parent)
    : ListModelBase(parent) {}

void SongListModel::setRows(const QList<SongBo>& songs) {
    replaceRows(_rows, songs, [](const SongBo& song) -> const QString& { return song.id; });
}

int SongListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongBo& song = _rows.at(index.row());
    switch (role) {
    case SongIdRole:
        return song.id;
    case Qt::DisplayRole:
    case NameRole:
        return song.name;
    case SingerRole:
        return song.sn;
    case PhotosRole:
        return song.photos.value_or(QString());
    case VipRole:
        return song.vip.value_or(false);
    case SongRole:
        return ScreenItems::song(song);
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const {
    return {{SongIdRole, "songId"}, {NameRole, "name"}, {SingerRole, "singer"},
            {PhotosRole, "photos"}, {VipRole, "vip"},   {SongRole, "song"}};
}
