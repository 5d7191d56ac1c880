#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What signed-in users change: their liked songs, the albums they made, the albums they
// favourited, and the sessions the login socket handed out. Written to one file in the state
// folder after every change, so a restarted server remembers all of it.
class UserStore {
public:
    struct CreatedAlbum {
        QString id;
        qint64 ids = 0;
        QString name;
        QStringList songIds;
    };

    struct Account {
        QStringList likes;
        QList<CreatedAlbum> created;
        QStringList favourites;
    };

    explicit UserStore(QString filePath = {});

    // Reads the file; a missing file is an empty store, an unreadable one is kept aside and
    // replaced, so that one bad write never stops the server from starting.
    void load();
    void reset();

    QString issueToken(const QString& userId);
    QString userForToken(const QString& token) const;

    Account& account(const QString& userId);
    const Account* findAccount(const QString& userId) const;
    const CreatedAlbum* createdAlbum(const QString& albumId, QString* owner = nullptr) const;
    CreatedAlbum* createdAlbum(const QString& albumId, QString* owner = nullptr);
    qint64 nextAlbumIds();
    int favouriteCount(const QString& albumId) const;

    void save() const;
    QJsonObject toJson() const;

private:
    void _fromJson(const QJsonObject& root);

    QString _filePath;
    QHash<QString, QString> _tokens;
    QHash<QString, Account> _accounts;
    qint64 _nextAlbumIds = 50001;
};
