#pragma once

#include <QObject>
#include <QString>

// What the frame shows of the current song (rail and playing bar). The play service writes it;
// the shell's views read it, so the frame does not depend on the playback room. Made and
// registered by the root; QML reaches it through BaseQmlSingletons.h.
class NowPlaying : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY changed)
    Q_PROPERTY(QString songId READ songId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString singer READ singer NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    // The picture shown while no song is chosen: the play service's placeholder song's.
    Q_PROPERTY(QString placeholderCover READ placeholderCover CONSTANT)

public:
    explicit NowPlaying(QString placeholderCover = {}, QObject* parent = nullptr);

    QString placeholderCover() const { return _placeholderCover; }

    bool hasSong() const { return !_songId.isEmpty(); }
    QString songId() const { return _songId; }
    QString name() const { return _name; }
    QString singer() const { return _singer; }
    QString cover() const { return _cover; }

    // Sets all four at once; an empty id means no song is selected.
    void set(const QString& songId, const QString& name, const QString& singer, const QString& cover);
    void clear() { set({}, {}, {}, {}); }

signals:
    void changed();

private:
    const QString _placeholderCover;
    QString _songId;
    QString _name;
    QString _singer;
    QString _cover;
};
