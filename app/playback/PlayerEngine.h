#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// What the play service asks of a media engine, and the four reports it follows. Each report
// is delivered only when its value differs from the one delivered before.
class PlayerEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads `address`, replacing whatever was loaded, and plays it or stays paused.
    virtual void open(const QString& address, bool play) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Unloads whatever was loaded; reports "not playing".
    virtual void stop() = 0;
    // Jumps to an absolute position; completes when the engine has taken the request.
    virtual QCoro::Task<> seek(std::chrono::microseconds position) = 0;
    // 0 to 100.
    virtual void setVolume(double volume) = 0;
    // Sound is about to be wanted (a song was chosen and its address is being fetched): an
    // engine that readies itself on first use starts now, so the address does not wait for it.
    virtual void prepare() {}

signals:
    void durationChanged(std::chrono::microseconds duration);
    void positionChanged(std::chrono::microseconds position);
    void playingChanged(bool playing);
    void completedChanged(bool completed);

protected:
    void reportDuration(std::chrono::microseconds value);
    void reportPosition(std::chrono::microseconds value);
    void reportPlaying(bool value);
    void reportCompleted(bool value);

private:
    std::optional<std::chrono::microseconds> _duration;
    std::optional<std::chrono::microseconds> _position;
    std::optional<bool> _playing;
    std::optional<bool> _completed;
};
