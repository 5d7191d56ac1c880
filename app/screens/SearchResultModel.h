#pragma once

#include "api/bo/SearchBo.h"
#include "screens/ListModelBase.h"

// The search page's one sideways list: when singers were found, the header "singer", the
// singer tiles and, for more than five singers, their collapse toggle; then the same for the
// songs. A collapsed section shows its first five. Opening or closing a section inserts or
// removes its rows past the fifth and changes its toggle; nothing else moves.
class SearchResultModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the search controller owns it")

public:
    static constexpr int collapsedCount = 5;

    enum Role {
        KindRole = Qt::UserRole + 1, // "kind": "header", "singer", "song" or "toggle"
        SectionRole,                 // "section": "singer" or "song", the section the row is in
        ItemIndexRole,               // "itemIndex": a tile's position in the result's singers or songs
        NameRole,                    // "name": a header's translation key, a tile's singer or song name
        DetailRole,                  // "detail": a singer's "resume" ("" when null), a song's singer line
        HasResumeRole,               // "hasResume": the singer's "resume" is not null
        PhotosRole,                  // "photos": a singer's portrait, "" for the others
        CollapsedRole,               // "collapsed": a toggle's section shows five
    };
    Q_ENUM(Role)

    explicit SearchResultModel(QObject* parent = nullptr);

    // The rows of `result` (none without one) with each section opened or not.
    void show(const SearchBo* result, bool singersCollapsed, bool songsCollapsed);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    enum class Kind { header, singer, song, toggle };
    struct Row {
        Kind kind = Kind::header;
        bool songs = false; // the section: songs, or singers
        int index = 0;
        bool collapsed = false;
        QString name;
        QString detail;
        bool hasResume = false;
        QString photos;
        bool operator==(const Row& other) const = default;
    };

    QList<Row> _rows;
};
