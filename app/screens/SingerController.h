#pragma once

#include "api/bo/SingerDetailBo.h"
#include "screens/SongListModel.h"
#include "shell/BaseController.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class PlayService;
class SingerProvider;

// One singer (the route's "id"): picture, name, description and songs.
class SingerController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the singer route's binding")
    Q_PROPERTY(QVariantMap singer READ singer NOTIFY pageStateChanged)
    Q_PROPERTY(SongListModel* songs READ songs CONSTANT)

public:
    using Detail = std::shared_ptr<const SingerDetailBo>;

    SingerController(QString singerId, SingerProvider& singers, PlayService& player,
                     QObject* parent = nullptr);

    void onReload() override;
    QCoro::Task<> load();
    // Plays the singer's songs, as the page holds them now, from song `index`.
    Q_INVOKABLE void play(int index);

    const QString& singerId() const { return _singerId; }
    const Detail& value() const { return _value; }
    QVariantMap singer() const;
    SongListModel* songs() const { return _songs; }

private:
    void _setPageState(Detail value, Status status);

    QString _singerId;
    SingerProvider& _singers;
    PlayService& _player;
    Detail _value;
    SongListModel* _songs = new SongListModel(this);
};
