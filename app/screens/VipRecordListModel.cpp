#include "screens/VipRecordListModel.h"

VipRecordListModel::VipRecordListModel(QObject* parent)
    : ListModelBase(parent) {}

void VipRecordListModel::setRows(const QList<VipRecordBo>& records) {
    replaceRows(_rows, records, [](const VipRecordBo& record) -> const QString& { return record.id; });
}

int VipRecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant VipRecordListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VipRecordBo& record = _rows.at(index.row());
    switch (role) {
    case RecordIdRole:
        return record.id;
    case Qt::DisplayRole:
    case NameRole:
        return record.name;
    case NowRole:
        return record.now == 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> VipRecordListModel::roleNames() const {
    return {{RecordIdRole, "recordId"}, {NameRole, "name"}, {NowRole, "now"}};
}
