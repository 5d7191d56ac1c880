#pragma once

#include "api/bo/AlbumBo.h"
#include "screens/ListModelBase.h"

// Albums as the album tiles and the album picker show them, one row per album in the
// service's order.
class AlbumListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page controller owns it")

public:
    enum Role {
        AlbumIdRole = Qt::UserRole + 1, // "albumId"
        NameRole,                       // "name", "" when the service sent none
        ResumeRole,                     // "resume", "" when the service sent none
        PhotosRole,                     // "photos": the cover's address
    };
    Q_ENUM(Role)

    explicit AlbumListModel(QObject* parent = nullptr);

    const QList<AlbumBo>& rows() const { return _rows; }
    void setRows(const QList<AlbumBo>& albums);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<AlbumBo> _rows;
};
