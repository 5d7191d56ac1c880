#include "screens/MeSectionsModel.h"

#include <tuple>

MeSectionsModel::MeSectionsModel(QObject* parent)
    : ListModelBase(parent) {}

void MeSectionsModel::setSections(const QList<MeAlbumBo>& sections) {
    QList<Row> rows;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const MeAlbumBo& section = sections.at(s);
        rows.append(Row{false, int(s), 0, section.text, section.type.has_value(), {}});
        for (qsizetype a = 0; a < section.list.size(); ++a)
            rows.append(
                Row{true, int(s), int(a), section.text, section.type.has_value(), section.list.at(a)});
    }
    // An album is known by its id within its section: the albums behind a removed one keep
    // their rows (with their new positions).
    replaceRows(_rows, rows,
                [](const Row& row) { return std::make_tuple(row.album, row.section, row.value.id); });
}

int MeSectionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant MeSectionsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.album ? QStringLiteral("album") : QStringLiteral("title");
    case SectionRole:
        return row.section;
    case AlbumIndexRole:
        return row.albumIndex;
    case TextRole:
        return row.text;
    case HasTypeRole:
        return row.hasType;
    case AlbumIdRole:
        return row.value.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.album ? row.value.name.value_or(QString()) : row.text;
    case ResumeRole:
        return row.value.resume.value_or(QString());
    case PhotosRole:
        return row.value.photos;
    default:
        return {};
    }
}

QHash<int, QByteArray> MeSectionsModel::roleNames() const {
    return {{KindRole, "kind"}, {SectionRole, "section"}, {AlbumIndexRole, "albumIndex"},
            {TextRole, "text"}, {HasTypeRole, "hasType"}, {AlbumIdRole, "albumId"},
            {NameRole, "name"}, {ResumeRole, "resume"},   {PhotosRole, "photos"}};
}
