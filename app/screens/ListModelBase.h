#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <utility>

// What the screens' list models share: a count for the views, and the one way a model takes a
// new list. Rows are matched by a key; the rows that stayed are kept, the ones that went are
// removed and the new ones inserted, and a kept row whose value changed is reported changed.
// A view so keeps its place and its delegates: a list is never reset, whatever changed.
class ListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // Turns `rows` (the model's storage) into `after`, announcing every step to the views.
    template <class Row, class Key> void replaceRows(QList<Row>& rows, const QList<Row>& after, Key key);

private:
    // Rows of `before` that `after` keeps when it is `before` with rows taken out, marked in
    // `kept`; false when it is not.
    template <class Row, class Key>
    static bool _isSubsequence(const QList<Row>& after, const QList<Row>& before, qsizetype from,
                               qsizetype beforeCount, qsizetype afterCount, Key key, QList<bool>& kept);
    template <class Row> void _remove(QList<Row>& rows, qsizetype first, qsizetype count);
    template <class Row>
    void _insert(QList<Row>& rows, qsizetype at, const QList<Row>& after, qsizetype from, qsizetype count);
};

template <class Row, class Key>
bool ListModelBase::_isSubsequence(const QList<Row>& shorter, const QList<Row>& longer, qsizetype from,
                                   qsizetype longerCount, qsizetype shorterCount, Key key,
                                   QList<bool>& kept) {
    kept = QList<bool>(longerCount, false);
    qsizetype matched = 0;
    for (qsizetype i = 0; i < longerCount && matched < shorterCount; ++i) {
        if (key(longer.at(from + i)) == key(shorter.at(from + matched))) {
            kept[i] = true;
            ++matched;
        }
    }
    return matched == shorterCount;
}

template <class Row> void ListModelBase::_remove(QList<Row>& rows, qsizetype first, qsizetype count) {
    beginRemoveRows({}, int(first), int(first + count - 1));
    rows.remove(first, count);
    endRemoveRows();
}

template <class Row>
void ListModelBase::_insert(QList<Row>& rows, qsizetype at, const QList<Row>& after, qsizetype from,
                            qsizetype count) {
    beginInsertRows({}, int(at), int(at + count - 1));
    rows.insert(at, count, Row());
    std::copy(after.begin() + from, after.begin() + from + count, rows.begin() + at);
    endInsertRows();
}

template <class Row, class Key>
void ListModelBase::replaceRows(QList<Row>& rows, const QList<Row>& after, Key key) {
    const qsizetype oldCount = rows.size();
    // The changed stretch lies between the longest common head and tail: one insertion,
    // removal or toggle touches nothing else.
    const qsizetype shorter = std::min(rows.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && key(rows.at(head)) == key(after.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           key(rows.at(rows.size() - 1 - tail)) == key(after.at(after.size() - 1 - tail)))
        ++tail;
    const qsizetype removed = rows.size() - head - tail;
    const qsizetype added = after.size() - head - tail;

    QList<bool> kept;
    if (removed > 0 && added > 0 && _isSubsequence(after, rows, head, removed, added, key, kept)) {
        // Rows taken out here and there (every row of a song, say): each run on its own,
        // from the back, so the positions in front stay valid.
        for (qsizetype end = removed; end > 0;) {
            if (kept.at(end - 1)) {
                --end;
                continue;
            }
            qsizetype begin = end;
            while (begin > 0 && !kept.at(begin - 1))
                --begin;
            _remove(rows, head + begin, end - begin);
            end = begin;
        }
    } else if (removed > 0 && added > 0 && _isSubsequence(rows, after, head, added, removed, key, kept)) {
        for (qsizetype begin = 0; begin < added;) {
            if (kept.at(begin)) {
                ++begin;
                continue;
            }
            qsizetype end = begin;
            while (end < added && !kept.at(end))
                ++end;
            _insert(rows, head + begin, after, head + begin, end - begin);
            begin = end;
        }
    } else {
        if (removed > 0)
            _remove(rows, head, removed);
        if (added > 0)
            _insert(rows, head, after, head, added);
    }

    // Every row is now where `after` has it; those kept may carry other values.
    QList<std::pair<int, int>> changed;
    for (qsizetype row = 0; row < after.size(); ++row) {
        if (rows.at(row) == after.at(row))
            continue;
        if (!changed.isEmpty() && changed.last().second == row - 1)
            changed.last().second = int(row);
        else
            changed.append({int(row), int(row)});
    }
    // Shares the caller's list from here on, rather than keeping a copy of it.
    rows = after;
    for (const auto& [first, last] : changed)
        emit dataChanged(index(first), index(last));
    if (rows.size() != oldCount)
        emit countChanged();
}
