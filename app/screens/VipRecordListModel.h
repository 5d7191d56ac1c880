#pragma once

#include "api/bo/VipRecordBo.h"
#include "screens/ListModelBase.h"

// The user's membership records, one row per record in the service's order.
class VipRecordListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page controller owns it")

public:
    enum Role {
        RecordIdRole = Qt::UserRole + 1, // "recordId"
        NameRole,                        // "name"
        NowRole,                         // "now": the record in force now ("now" is 1)
    };
    Q_ENUM(Role)

    explicit VipRecordListModel(QObject* parent = nullptr);

    const QList<VipRecordBo>& rows() const { return _rows; }
    void setRows(const QList<VipRecordBo>& records);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VipRecordBo> _rows;
};
