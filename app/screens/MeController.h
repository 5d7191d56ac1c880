#pragma once

#include "api/bo/MeBo.h"
#include "screens/MeSectionsModel.h"
#include "shell/BaseController.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>
#include <optional>

class AlbumProvider;
class UserProvider;
class UserUtil;

// The signed-in user and their album sections; albums are removed from a section in place.
class MeController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the Me route's binding")
    // {name, photos, homedown, showHometown, showMembership, membertime}
    Q_PROPERTY(QVariantMap user READ user NOTIFY meChanged)
    // The section titles and albums after the user block.
    Q_PROPERTY(MeSectionsModel* sections READ sections CONSTANT)

public:
    using Me = std::shared_ptr<const MeBo>;

    MeController(UserProvider& users, AlbumProvider& albums, UserUtil& session, QObject* parent = nullptr);

    void onReload() override;
    QCoro::Task<> load();
    // For an album of a section of `type`: a short pause, the confirmation, then removing the
    // album the section's way (created: deleted; collected: uncollected). Other types stop after
    // the confirmation.
    QCoro::Task<> deleteAlbumIfNeed(AlbumBo album, qint64 type);

    // For the views: album `index` of section `section`.
    Q_INVOKABLE void openAlbum(int section, int index);
    Q_INVOKABLE void deleteAlbum(int section, int index);
    Q_INVOKABLE void logout();

    const Me& value() const { return _value; }
    QVariantMap user() const;
    MeSectionsModel* sections() const { return _sections; }

signals:
    // The user or the sections changed (a load, or an album removed in place).
    void meChanged();

private:
    QCoro::Task<std::optional<bool>> _confirmDeleteAlbum(const AlbumBo& album);
    // Removes album `albumId` from every section of `type` and tells the views once.
    void _deleteAlbumNotify(qint64 type, const QString& albumId);
    void _setPageState(Me value, Status status);
    const AlbumBo* _album(int section, int index) const;

    UserProvider& _users;
    AlbumProvider& _albums;
    UserUtil& _session;
    Me _value;
    MeSectionsModel* _sections = new MeSectionsModel(this);
};
