#pragma once

#include "api/bo/MeAlbumBo.h"
#include "screens/ListModelBase.h"

// The Me page's album sections in one sideways list: each section's title, then its albums,
// in the order the service sent them. Taking an album out of a section removes its row and
// nothing else.
class MeSectionsModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the Me controller owns it")

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "kind": "title" or "album"
        SectionRole,                 // "section": the section's position
        AlbumIndexRole,              // "albumIndex": the album's position in its section
        TextRole,                    // "text": the section's title
        HasTypeRole,                 // "hasType": the section has a kind, so its albums have a menu
        AlbumIdRole,                 // "albumId"
        NameRole,                    // "name", "" when null
        ResumeRole,                  // "resume", "" when null
        PhotosRole,                  // "photos": the album's cover
    };
    Q_ENUM(Role)

    explicit MeSectionsModel(QObject* parent = nullptr);

    void setSections(const QList<MeAlbumBo>& sections);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        bool album = false; // an album, or a section's title
        int section = 0;
        int albumIndex = 0;
        QString text;
        bool hasType = false;
        AlbumBo value;
        bool operator==(const Row& other) const = default;
    };

    QList<Row> _rows;
};
