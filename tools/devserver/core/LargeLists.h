#pragma once

#include "Catalogue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Album, singer and search pages of any length, for measuring how the client copes with long
// lists. The demo catalogue has 200 songs; when a size is set, every catalogue album's page
// (or every singer's page, or every search that has a query) lists that many songs instead.
//
// Song k of a long list (k from 0) is catalogue song k mod 200 under an id of its own,
// `firstId` + k, with " k+1" after its name and a picture address of its own (the album
// cover with "?v=k+1", so that no two rows share a picture). The song operations that take
// a song id (path, download path, liked flag, share link) accept these ids and answer for
// the catalogue song, under the long list's id and name. Singers of a long search reply
// are the catalogue's singers over and over.
class LargeLists {
public:
    struct Sizes {
        int albumSongs = 0;
        int singerSongs = 0;
        int searchSongs = 0;
        int searchSingers = 0;
    };

    // The longest list one reply holds: about 15 MB of JSON, what a test of a long page needs
    // and no more.
    static constexpr int maxSize = 100'000;
    static constexpr qint64 firstId = 10'000'000;

    struct ControlAnswer {
        int status = 200;
        QString error; // empty: ok
        QJsonObject answer;
    };

    explicit LargeLists(const Catalogue& catalogue);

    const Sizes& sizes() const { return _sizes; }
    // Back to the catalogue's own lists.
    void clear() { _sizes = {}; }

    // GET: the sizes; POST {"albumSongs": N, ...}: sets the members given (0: the catalogue's
    // own list), keeps the others; DELETE: clears every size.
    ControlAnswer control(const QByteArray& method, const QJsonObject& body);

    // The request body as the catalogue's operations read it: the id of a long list's song
    // becomes its catalogue song's.
    QByteArray request(const QString& path, const QByteArray& body) const;
    // Makes the reply to `body` (as the client sent it) as long as the sizes say.
    void enlarge(const QString& path, const QByteArray& body, QJsonObject& reply, const QString& base) const;

private:
    QJsonObject _song(qint64 k, const QString& base) const;
    // The position k of a long list's song id, or -1 for any other id.
    static qint64 _position(const QString& id);
    static const char* _songMember(const QString& path);

    const Catalogue& _catalogue;
    Sizes _sizes;
};
