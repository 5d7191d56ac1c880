#pragma once

#include "api/bo/SingerBo.h"
#include "screens/ListModelBase.h"

// Singers as the singer tiles show them, one row per singer in the service's order.
class SingerListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page controller owns it")

public:
    enum Role {
        SingerIdRole = Qt::UserRole + 1, // "singerId"
        NameRole,                        // "name"
        ResumeRole,                      // "resume", "" when null
        HasResumeRole,                   // "hasResume": false when the service sent null
        PhotosRole,                      // "photos": the portrait's address
    };
    Q_ENUM(Role)

    explicit SingerListModel(QObject* parent = nullptr);

    const QList<SingerBo>& rows() const { return _rows; }
    void setRows(const QList<SingerBo>& singers);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SingerBo> _rows;
};
