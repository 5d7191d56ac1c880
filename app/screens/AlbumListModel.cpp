#include "screens/AlbumListModel.h"

AlbumListModel::AlbumListModel(QObject* parent)
    : ListModelBase(parent) {}

void AlbumListModel::setRows(const QList<AlbumBo>& albums) {
    replaceRows(_rows, albums, [](const AlbumBo& album) -> const QString& { return album.id; });
}

int AlbumListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant AlbumListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AlbumBo& album = _rows.at(index.row());
    switch (role) {
    case AlbumIdRole:
        return album.id;
    case Qt::DisplayRole:
    case NameRole:
        return album.name.value_or(QString());
    case ResumeRole:
        return album.resume.value_or(QString());
    case PhotosRole:
        return album.photos;
    default:
        return {};
    }
}

QHash<int, QByteArray> AlbumListModel::roleNames() const {
    return {{AlbumIdRole, "albumId"}, {NameRole, "name"}, {ResumeRole, "resume"}, {PhotosRole, "photos"}};
}
