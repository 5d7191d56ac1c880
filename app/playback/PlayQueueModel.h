#pragma once

#include "api/bo/SongBo.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The play queue as the queue panel shows it: one row per song, in the order the user sees,
// with a flag on the current song. The play service owns it and hands it every new queue;
// the model turns the difference into row insertions and removals, so a view keeps its place.
class PlayQueueModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play service owns the queue")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    using SongList = std::shared_ptr<const QList<SongBo>>;

    enum Role {
        SongIdRole = Qt::UserRole + 1,
        IdsRole,
        NameRole,
        SingerRole,
        CoverRole,
        VipRole,
        IsCurrentRole,
    };
    Q_ENUM(Role)

    explicit PlayQueueModel(QObject* parent = nullptr);

    // The one place a song is looked up by its id: the index of the first song `id` in `songs`,
    // or -1.
    static qsizetype indexOf(const QList<SongBo>& songs, const QString& id);

    SongList songs() const { return _songs; }
    const QList<SongBo>& rows() const { return *_songs; }
    int count() const { return int(_songs->size()); }
    int currentIndex() const { return int(indexOf(*_songs, _currentId)); }
    qsizetype indexOf(const QString& id) const { return indexOf(*_songs, id); }
    // The queued song `id`, or nullptr.
    const SongBo* find(const QString& id) const;

    // Takes a new queue; rows that stayed are kept, the changed stretch is removed and inserted.
    void setSongs(SongList songs);
    // Which song carries the current flag (none when no queued song has this id).
    void setCurrentId(const QString& id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void currentIndexChanged();

private:
    void _emitRowChanged(qsizetype row, const QList<int>& roles = {});

    SongList _songs;
    QString _currentId;
};
