#include "screens/HomeModuleModel.h"

HomeModuleModel::HomeModuleModel(QObject* parent)
    : QAbstractListModel(parent) {}

void HomeModuleModel::setModules(std::shared_ptr<const QList<HomeModule>> modules) {
    if (modules == _modules)
        return;
    const int before = count();
    beginResetModel();
    _modules = std::move(modules);
    endResetModel();
    if (before != count())
        emit countChanged();
}

QString HomeModuleModel::kindOf(HomeModuleType type) {
    switch (type.value()) {
    case HomeModuleType::banner:
        return QStringLiteral("banner");
    case HomeModuleType::singer:
    case HomeModuleType::album:
        return QStringLiteral("grid");
    case HomeModuleType::song:
        return QStringLiteral("songs");
    case HomeModuleType::certificate:
        return QStringLiteral("certificate");
    case HomeModuleType::download:
    case HomeModuleType::ccp:
    case HomeModuleType::unknown:
        break;
    }
    return QStringLiteral("none");
}

QString HomeModuleModel::certificateText(const HomeModule& module) {
    if (module.content.isEmpty())
        return {};
    return module.content.first().text.value_or(QString());
}

QVariantList HomeModuleModel::itemsOf(const HomeModule& module) {
    QVariantList items;
    items.reserve(module.content.size());
    for (const ModuleItemBo& item : module.content) {
        items.append(QVariantMap{{QStringLiteral("photos"), item.photos.value_or(QString())},
                                 {QStringLiteral("text"), item.text.value_or(QString())},
                                 {QStringLiteral("msg"), item.msg.value_or(QString())},
                                 {QStringLiteral("hasJump"), item.data.has_value()}});
    }
    return items;
}

int HomeModuleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HomeModuleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const HomeModule& module = _modules->at(index.row());
    switch (role) {
    case KindRole:
        return kindOf(module.type);
    case TitleRole:
        return module.title.value_or(QString());
    case HasMoreRole:
        return module.more.has_value();
    case ItemsRole:
        return itemsOf(module);
    case TextRole:
        return certificateText(module);
    case ModuleIndexRole:
        return index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeModuleModel::roleNames() const {
    return {{KindRole, "kind"},   {TitleRole, "title"}, {HasMoreRole, "hasMore"},
            {ItemsRole, "items"}, {TextRole, "text"},   {ModuleIndexRole, "moduleIndex"}};
}
