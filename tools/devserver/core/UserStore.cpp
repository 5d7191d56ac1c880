/*
 * Holds the session tokens (token to user id) and each user's account in memory, and mirrors both
 * to one JSON file through toJson and _fromJson. load replaces everything with the file's
 * contents. issueToken saves at once, while changes made through account() or createdAlbum() reach
 * the file only when save is called. An empty file path keeps the store in memory: load and save
 * then do nothing.
 */
#include "UserStore.h"

#include "Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>

UserStore::UserStore(QString filePath)
    : _filePath(std::move(filePath)) {}

void UserStore::load() {
    // Resetting first means every early return below leaves an empty store rather than older
    // state.
    reset();
    if (_filePath.isEmpty())
        return;
    QFile file(_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDevServer) << "cannot read" << _filePath << file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (!doc.isObject()) {
        // QFile::rename does not overwrite, so an older set-aside copy is removed first; the next
        // save writes a fresh file at the original path.
        const QString aside = _filePath + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::rename(_filePath, aside);
        qCWarning(lcDevServer) << "accounts file unreadable (" << error.errorString() << "), kept as"
                               << aside;
        return;
    }
    _fromJson(doc.object());
}

void UserStore::reset() {
    _tokens.clear();
    _accounts.clear();
    _nextAlbumIds = 50001;
}

QString UserStore::issueToken(const QString& userId) {
    // The system generator fills 24 bytes as six 32-bit words, which become a 48-character hex
    // token. Each call adds a token; the user's earlier tokens stay valid.
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), raw.size() / 4);
    const QString token = QString::fromLatin1(raw.toHex());
    _tokens.insert(token, userId);
    save();
    return token;
}

QString UserStore::userForToken(const QString& token) const {
    // An unknown token yields an empty user id.
    return _tokens.value(token);
}

UserStore::Account& UserStore::account(const QString& userId) {
    // Creates an empty account when the user has none; findAccount never creates one.
    return _accounts[userId];
}

const UserStore::Account* UserStore::findAccount(const QString& userId) const {
    const auto it = _accounts.constFind(userId);
    return it == _accounts.cend() ? nullptr : &*it;
}

const UserStore::CreatedAlbum* UserStore::createdAlbum(const QString& albumId, QString* owner) const {
    // Scans every account in turn; the first album with this id wins, and owner receives that
    // account's user id.
    for (auto it = _accounts.cbegin(); it != _accounts.cend(); ++it) {
        for (const CreatedAlbum& album : it->created) {
            if (album.id == albumId) {
                if (owner)
                    *owner = it.key();
                return &album;
            }
        }
    }
    return nullptr;
}

UserStore::CreatedAlbum* UserStore::createdAlbum(const QString& albumId, QString* owner) {
    // Reuses the const search; dropping const is valid because this object is not const here.
    return const_cast<CreatedAlbum*>(std::as_const(*this).createdAlbum(albumId, owner));
}

qint64 UserStore::nextAlbumIds() {
    // Returns the current id and then advances it: the first call gives 50001, the next 50002. The
    // new value reaches the file only with a later save.
    return _nextAlbumIds++;
}

int UserStore::favouriteCount(const QString& albumId) const {
    int count = 0;
    for (const Account& account : _accounts) {
        // contains counts an account once, even if the id appears twice in its list.
        if (account.favourites.contains(albumId))
            ++count;
    }
    return count;
}

QJsonObject UserStore::toJson() const {
    QJsonObject tokens;
    for (auto it = _tokens.cbegin(); it != _tokens.cend(); ++it)
        tokens.insert(it.key(), it.value());
    QJsonObject accounts;
    for (auto it = _accounts.cbegin(); it != _accounts.cend(); ++it) {
        QJsonArray created;
        for (const CreatedAlbum& album : it->created) {
            created.append(QJsonObject{{QStringLiteral("id"), album.id},
                                       {QStringLiteral("ids"), album.ids},
                                       {QStringLiteral("name"), album.name},
                                       {QStringLiteral("songs"), QJsonArray::fromStringList(album.songIds)}});
        }
        accounts.insert(
            it.key(),
            QJsonObject{{QStringLiteral("likes"), QJsonArray::fromStringList(it->likes)},
                        {QStringLiteral("created"), created},
                        {QStringLiteral("favourites"), QJsonArray::fromStringList(it->favourites)}});
    }
    return {{QStringLiteral("tokens"), tokens},
            {QStringLiteral("accounts"), accounts},
            {QStringLiteral("nextAlbum"), _nextAlbumIds}};
}

void UserStore::_fromJson(const QJsonObject& root) {
    auto strings = [](const QJsonValue& value) {
        QStringList list;
        for (const QJsonValue& item : value.toArray()) {
            // Items that are not strings are skipped.
            if (item.isString())
                list.append(item.toString());
        }
        return list;
    };
    const QJsonObject tokens = root.value(QStringLiteral("tokens")).toObject();
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        if (it.value().isString())
            _tokens.insert(it.key(), it.value().toString());
    }
    const QJsonObject accounts = root.value(QStringLiteral("accounts")).toObject();
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const QJsonObject object = it.value().toObject();
        Account account;
        account.likes = strings(object.value(QStringLiteral("likes")));
        account.favourites = strings(object.value(QStringLiteral("favourites")));
        for (const QJsonValue& value : object.value(QStringLiteral("created")).toArray()) {
            const QJsonObject album = value.toObject();
            const QString id = album.value(QStringLiteral("id")).toString();
            // Albums without an id are dropped.
            if (id.isEmpty())
                continue;
            account.created.append({id, album.value(QStringLiteral("ids")).toInteger(),
                                    album.value(QStringLiteral("name")).toString(),
                                    strings(album.value(QStringLiteral("songs")))});
        }
        _accounts.insert(it.key(), account);
    }
    // A missing value reads as 0, and any value below 50001 is raised to 50001.
    _nextAlbumIds = qMax<qint64>(50001, root.value(QStringLiteral("nextAlbum")).toInteger());
}

void UserStore::save() const {
    if (_filePath.isEmpty())
        return;
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDevServer) << "cannot write" << _filePath << file.errorString();
        return;
    }
    // Owner-only permissions, since the file holds session tokens.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(toJson()).toJson());
    // Failures are only logged; the in-memory state is unchanged.
    if (!file.commit())
        qCWarning(lcDevServer) << "cannot write" << _filePath << file.errorString();
}
