#pragma once

#include "Catalogue.h"
#include "UserStore.h"
#include "VersionAnswer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

// The music service's operations: one JSON POST each, answered with "errorCode" "0" and the
// operation's members, or with an error code and "msg".
class ServiceApi {
public:
    // Error codes the service answers with.
    static constexpr const char* codeBadRequest = "1";
    static constexpr const char* codeNotFound = "2";
    static constexpr const char* codeNotAllowed = "3";
    static constexpr const char* codeSignIn = "11";

    ServiceApi(const Catalogue& catalogue, UserStore& users);

    static bool isOperation(const QString& path);
    static QStringList operationPaths();

    // The whole reply object for a request to `path`.
    QJsonObject handle(const QString& path, const QByteArray& body, const QString& base);

    VersionAnswer version;
    // Module types the home page leaves out (a page without banners, for instance).
    QSet<int> hiddenHomeTypes;
    QString userName(const QString& userId) const;

    // Gives the first demo user, when they have no account yet, two albums of their own with
    // songs and three collected albums, so that the Me page has something in both kinds of
    // section from the start.
    void seedDemoAccounts();

    struct Caller {
        QString userId; // empty when nobody is signed in
    };
    struct Context {
        const QJsonObject& body;
        const Caller& caller;
        const QString& base;
    };
    // An operation either fills `reply` (its members) and returns "" or returns an error code
    // with `msg` set.
    using Operation = QString (ServiceApi::*)(const Context&, QJsonObject& reply, QString& msg);

private:
    struct Entry {
        Operation operation;
        bool needsSignIn;
    };
    static const QHash<QString, Entry>& _operations();

    QString _text(const Context& ctx, const QString& member, QString* value, QString& msg) const;
    QJsonArray _songs(const QStringList& ids, const QString& base) const;
    QJsonObject _albumView(const QString& albumId, const Caller& caller, const QString& base,
                           bool* found) const;
    bool _albumExists(const QString& albumId, const Caller& caller) const;

    QString _home(const Context&, QJsonObject&, QString&);
    QString _songPath(const Context&, QJsonObject&, QString&);
    QString _downloadPath(const Context&, QJsonObject&, QString&);
    QString _isLike(const Context&, QJsonObject&, QString&);
    QString _share(const Context&, QJsonObject&, QString&);
    QString _newSongs(const Context&, QJsonObject&, QString&);
    QString _search(const Context&, QJsonObject&, QString&);
    QString _singer(const Context&, QJsonObject&, QString&);
    QString _singers(const Context&, QJsonObject&, QString&);
    QString _album(const Context&, QJsonObject&, QString&);
    QString _albumGroup(const Context&, QJsonObject&, QString&);
    QString _createdAlbums(const Context&, QJsonObject&, QString&);
    QString _userAlbums(const Context&, QJsonObject&, QString&);
    QString _favourite(const Context&, QJsonObject&, QString&);
    QString _unfavourite(const Context&, QJsonObject&, QString&);
    QString _removeMusic(const Context&, QJsonObject&, QString&);
    QString _deleteAlbum(const Context&, QJsonObject&, QString&);
    QString _addMusic(const Context&, QJsonObject&, QString&);
    QString _addAlbum(const Context&, QJsonObject&, QString&);
    QString _unlike(const Context&, QJsonObject&, QString&);
    QString _userInfo(const Context&, QJsonObject&, QString&);
    QString _memberSongs(const Context&, QJsonObject&, QString&);
    QString _memberList(const Context&, QJsonObject&, QString&);
    QString _version(const Context&, QJsonObject&, QString&);

    const Catalogue& _catalogue;
    UserStore& _users;
};
