#pragma once

#include "api/bo/HomeModule.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The home sections as the module list draws them: one row per section, in the order the
// service sent them, each with the kind of view that shows it.
class HomeModuleModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home controller owns it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, HasMoreRole, ItemsRole, TextRole, ModuleIndexRole };

    explicit HomeModuleModel(QObject* parent = nullptr);

    void setModules(std::shared_ptr<const QList<HomeModule>> modules);
    int count() const { return _modules ? int(_modules->size()) : 0; }

    // The view a section is drawn with: "banner", "grid" (singers, albums), "songs",
    // "certificate", or "none" for kinds that take no room.
    static QString kindOf(HomeModuleType type);
    // What a certificate section says: its first item's text ("" without one).
    static QString certificateText(const HomeModule& module);
    // The items as the views read them: photos, text, msg and whether a click leads anywhere.
    static QVariantList itemsOf(const HomeModule& module);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::shared_ptr<const QList<HomeModule>> _modules;
};
