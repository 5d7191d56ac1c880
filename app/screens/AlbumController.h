#pragma once

#include "api/bo/AlbumDetailBo.h"
#include "screens/SongListModel.h"
#include "shell/BaseController.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class AlbumProvider;
class PlayService;
class UserUtil;

// One album (the route's "id") with its songs: collecting it, playing from any song, and on
// the user's own album removing songs.
class AlbumController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the album route's binding")
    Q_PROPERTY(QVariantMap album READ album NOTIFY pageStateChanged)
    Q_PROPERTY(SongListModel* songs READ songs CONSTANT)
    Q_PROPERTY(bool favorite READ isFavorite NOTIFY pageStateChanged)
    // "did_favorite" or "favorite" translated, then " (count)".
    Q_PROPERTY(QString favoriteLabel READ favoriteLabel NOTIFY pageStateChanged)
    // The album is the signed-in user's own: its songs can be removed.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY canDeleteChanged)
    // A load has come in and its first frame is not drawn yet (see onFrameDrawn).
    Q_PROPERTY(bool awaitingFrame READ awaitingFrame NOTIFY awaitingFrameChanged)

public:
    using Detail = std::shared_ptr<const AlbumDetailBo>;

    AlbumController(QString albumId, AlbumProvider& albums, const UserUtil& session, PlayService& player,
                    QObject* parent = nullptr);

    void onReload() override;
    QCoro::Task<> load();
    // Shows the new state at once and asks the service; a refusal puts the album back.
    QCoro::Task<> toggleFavorite();
    // After a short pause and a confirmation, removes every row of the song from the album.
    QCoro::Task<> deleteMusic(QString songId);
    // Plays the album's whole list from song `index`.
    Q_INVOKABLE void play(int index);

    // For the views.
    Q_INVOKABLE void onToggleFavorite();
    Q_INVOKABLE void onDeleteMusic(const QString& songId);
    // The view's frame once a load has come in, with the songs in it: logged, for the album
    // benchmark, which takes it as the page drawn.
    Q_INVOKABLE void onFrameDrawn();

    const QString& albumId() const { return _albumId; }
    const Detail& value() const { return _value; }
    QVariantMap album() const;
    SongListModel* songs() const { return _songs; }
    bool isFavorite() const;
    QString favoriteLabel() const;
    bool canDelete() const;
    bool awaitingFrame() const { return _drawnPending; }

    // Whether "isfavorite" marks the album as collected.
    static bool isCollected(const AlbumBo& album);
    // "fnum" as a number; a text that is not a decimal count counts as 0.
    static int favoriteCount(const AlbumBo& album);

signals:
    void canDeleteChanged();
    void awaitingFrameChanged();

private:
    void _setPageState(Detail value, Status status);
    void _showAlbum(const AlbumBo& album);
    void _setDrawnPending(bool pending);

    QString _albumId;
    AlbumProvider& _albums;
    const UserUtil& _session;
    PlayService& _player;
    Detail _value;
    SongListModel* _songs = new SongListModel(this);
    bool _canDelete = false;
    bool _drawnPending = false;
};
