#include "playback/PlayQueueModel.h"

#include <algorithm>

PlayQueueModel::PlayQueueModel(QObject* parent)
    : QAbstractListModel(parent)
    , _songs(std::make_shared<const QList<SongBo>>()) {}

qsizetype PlayQueueModel::indexOf(const QList<SongBo>& songs, const QString& id) {
    const auto it =
        std::find_if(songs.begin(), songs.end(), [&](const SongBo& song) { return song.id == id; });
    return it == songs.end() ? -1 : std::distance(songs.begin(), it);
}

const SongBo* PlayQueueModel::find(const QString& id) const {
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &_songs->at(index);
}

void PlayQueueModel::setSongs(SongList songs) {
    if (!songs || songs == _songs)
        return;
    const SongList previous = _songs;
    const QList<SongBo>& before = *previous;
    const QList<SongBo>& after = *songs;
    const int oldCount = count();
    const int oldCurrent = currentIndex();

    // The stretch that differs lies between the longest common head and tail (by id); a mode
    // change (same songs) or one insertion or removal touches few rows or none.
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (head < shorter && before.at(head).id == after.at(head).id)
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before.at(before.size() - 1 - tail).id == after.at(after.size() - 1 - tail).id)
        ++tail;
    const qsizetype removed = before.size() - head - tail;
    const qsizetype added = after.size() - head - tail;

    if (removed > 0) {
        // Views may ask for rows in between: they see the queue without the removed stretch.
        QList<SongBo> between = before;
        between.remove(head, removed);
        beginRemoveRows({}, int(head), int(head + removed - 1));
        _songs = std::make_shared<const QList<SongBo>>(std::move(between));
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        _songs = songs;
        endInsertRows();
    }
    _songs = songs;
    // Rows that kept their id may still carry other details (a stored queue has no pictures).
    for (qsizetype row = 0; row < after.size(); ++row) {
        const bool inChangedStretch = row >= head && row < head + added;
        if (inChangedStretch)
            continue;
        const qsizetype old = row < head ? row : row - added + removed;
        if (!(before.at(old) == after.at(row)))
            _emitRowChanged(row);
    }
    if (count() != oldCount)
        emit countChanged();
    if (currentIndex() != oldCurrent)
        emit currentIndexChanged();
}

void PlayQueueModel::setCurrentId(const QString& id) {
    if (id == _currentId)
        return;
    const int oldRow = currentIndex();
    const QString oldId = _currentId;
    _currentId = id;
    // A list may hold a song twice; every row of it carries the flag.
    for (qsizetype row = 0; row < _songs->size(); ++row) {
        const QString& rowId = _songs->at(row).id;
        if (!rowId.isEmpty() && (rowId == oldId || rowId == id))
            _emitRowChanged(row, {IsCurrentRole});
    }
    if (currentIndex() != oldRow)
        emit currentIndexChanged();
}

void PlayQueueModel::_emitRowChanged(qsizetype row, const QList<int>& roles) {
    if (row < 0 || row >= _songs->size())
        return;
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at, roles);
}

int PlayQueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PlayQueueModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongBo& song = _songs->at(index.row());
    switch (role) {
    case SongIdRole:
        return song.id;
    case IdsRole:
        return song.idsText();
    case Qt::DisplayRole:
    case NameRole:
        return song.name;
    case SingerRole:
        return song.sn;
    case CoverRole:
        return song.photos.value_or(QString());
    case VipRole:
        return song.vip.value_or(false);
    case IsCurrentRole:
        return !_currentId.isEmpty() && song.id == _currentId;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayQueueModel::roleNames() const {
    return {{SongIdRole, "songId"}, {IdsRole, "ids"}, {NameRole, "name"},          {SingerRole, "singer"},
            {CoverRole, "cover"},   {VipRole, "vip"}, {IsCurrentRole, "isCurrent"}};
}
