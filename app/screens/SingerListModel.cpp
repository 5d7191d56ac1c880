#include "screens/SingerListModel.h"

SingerListModel::SingerListModel(QObject* parent)
    : ListModelBase(parent) {}

void SingerListModel::setRows(const QList<SingerBo>& singers) {
    replaceRows(_rows, singers, [](const SingerBo& singer) -> const QString& { return singer.id; });
}

int SingerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SingerListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SingerBo& singer = _rows.at(index.row());
    switch (role) {
    case SingerIdRole:
        return singer.id;
    case Qt::DisplayRole:
    case NameRole:
        return singer.name;
    case ResumeRole:
        return singer.resume.value_or(QString());
    case HasResumeRole:
        return singer.resume.has_value();
    case PhotosRole:
        return singer.photos;
    default:
        return {};
    }
}

QHash<int, QByteArray> SingerListModel::roleNames() const {
    return {{SingerIdRole, "singerId"},
            {NameRole, "name"},
            {ResumeRole, "resume"},
            {HasResumeRole, "hasResume"},
            {PhotosRole, "photos"}};
}
