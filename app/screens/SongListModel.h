#pragma once

#include "api/bo/SongBo.h"
#include "screens/ListModelBase.h"

// The songs of a page (an album, a singer, the newest songs, a membership record), one row per
// song in the service's order. A song may be listed twice: rows are matched by position and
// id, so removing every row of one song removes just those rows.
class SongListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page controller owns it")

public:
    enum Role {
        SongIdRole = Qt::UserRole + 1, // "songId": the song's id
        NameRole,                      // "name"
        SingerRole,                    // "singer": the singer line ("sn")
        PhotosRole,                    // "photos": the picture's address, "" without one
        VipRole,                       // "vip": for members
        SongRole,                      // "song": all of the above as the song row takes it
    };
    Q_ENUM(Role)

    explicit SongListModel(QObject* parent = nullptr);

    const QList<SongBo>& rows() const { return _rows; }
    void setRows(const QList<SongBo>& songs);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SongBo> _rows;
};
