#pragma once

#include "playback/PlaySettings.h"
#include "playback/PlayerEngine.h"
#include "playback/QueueStore.h"
#include "playback/SongSource.h"
#include "base/UiDoors.h"
#include "store/DownloadService.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <qcorotimer.h>

#include <chrono>

// One list of what the fakes below were asked to do, in the order they were asked, so that a
// test can compare the order of effects across them.
using EffectLog = QStringList;

inline QString idList(const QList<SongBo>& songs) {
    QStringList ids;
    for (const SongBo& song : songs)
        ids << song.id;
    return ids.join(QLatin1Char(','));
}

// An engine that records what it is asked and reports what the test tells it to.
class FakeEngine : public PlayerEngine {
    Q_OBJECT
public:
    QList<QPair<QString, bool>> opened;
    QList<std::chrono::microseconds> seeks;
    QList<double> volumes;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    // How many times it was told sound is about to be wanted, and what it had opened by then.
    int prepares = 0;
    int openedWhenFirstPrepared = -1;
    EffectLog* log = nullptr;

    void open(const QString& address, bool play) override {
        opened.append({address, play});
        record(QStringLiteral("engine open ") + address);
    }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    void stop() override {
        ++stops;
        record(QStringLiteral("engine stop"));
        reportPlaying(false);
    }
    QCoro::Task<> seek(std::chrono::microseconds position) override {
        seeks.append(position);
        co_return;
    }
    void setVolume(double volume) override {
        volumes.append(volume);
        record(QStringLiteral("engine volume %1").arg(volume));
    }
    void prepare() override {
        if (prepares++ == 0)
            openedWhenFirstPrepared = int(opened.size());
    }

    void reportsPlaying(bool playing) { reportPlaying(playing); }
    void reportsCompleted(bool completed) { reportCompleted(completed); }
    void reportsDuration(std::chrono::microseconds duration) { reportDuration(duration); }
    void reportsPosition(std::chrono::microseconds position) { reportPosition(position); }
    QString lastAddress() const { return opened.isEmpty() ? QString() : opened.last().first; }

private:
    void record(const QString& effect) {
        if (log)
            log->append(effect);
    }
};

// Settings kept in memory.
class FakePlaySettings : public PlaySettings {
public:
    std::optional<QString> songId;
    QString mode = QStringLiteral("loop");
    double storedVolume = 1.0;
    EffectLog* log = nullptr;

    std::optional<QString> playingSongId() const override { return songId; }
    QString playMode() const override { return mode; }
    double volume() const override { return storedVolume; }
    void setPlayingSongId(const QString& id) override {
        songId = id;
        record(QStringLiteral("setting song ") + id);
    }
    void setPlayMode(const QString& text) override {
        mode = text;
        record(QStringLiteral("setting mode ") + text);
    }
    void setVolume(double volume) override {
        storedVolume = volume;
        record(QStringLiteral("setting volume %1").arg(volume));
    }

private:
    void record(const QString& effect) {
        if (log)
            log->append(effect);
    }
};

// A stored queue kept in memory.
class FakeQueueStore : public QueueStore {
public:
    QList<SongBo> stored;
    EffectLog* log = nullptr;

    QList<SongBo> playingSongs() override { return stored; }
    bool replacePlayingSongs(const QList<SongBo>& songs) override {
        stored = songs;
        if (log)
            log->append(QStringLiteral("store queue ") + idList(songs));
        return true;
    }
};

// The service's answers, each after a short delay like a real request.
class FakeSongSource : public SongSource {
public:
    QHash<QString, SongDetailBo> details;
    // Requests for a song that fail before one succeeds.
    QHash<QString, int> failuresBefore;
    QHash<QString, std::chrono::milliseconds> delays;
    QHash<QString, bool> likes;
    bool likeAccepted = true;
    QStringList detailRequests;
    QList<QPair<QString, bool>> likeRequests;
    std::chrono::milliseconds delay{2};

    QCoro::Task<std::optional<SongDetailBo>> detail(QString songId) override {
        detailRequests.append(songId);
        co_await QCoro::sleepFor(delays.value(songId, delay));
        if (failuresBefore.value(songId) > 0) {
            --failuresBefore[songId];
            co_return std::nullopt;
        }
        if (!details.contains(songId))
            co_return std::nullopt;
        co_return details.value(songId);
    }
    QCoro::Task<std::optional<bool>> isLike(QString songId) override {
        co_await QCoro::sleepFor(delays.value(QStringLiteral("like:") + songId, delay));
        if (!likes.contains(songId))
            co_return std::nullopt;
        co_return likes.value(songId);
    }
    QCoro::Task<bool> setLike(QString songId, bool like) override {
        likeRequests.append({songId, like});
        co_await QCoro::sleepFor(delay);
        co_return likeAccepted;
    }
};

class FakeDownloads : public DownloadService {
public:
    QHash<QString, SongDetailBo> downloaded;
    QCoro::Task<std::optional<SongDetailBo>> downloadDetail(QString songId) override {
        if (!downloaded.contains(songId))
            co_return std::nullopt;
        co_return downloaded.value(songId);
    }
};

// Records the dialogs and toasts core code shows.
class FakeDoors : public UiDoors {
public:
    struct Shown {
        QString content;
        MongolDialogOptions options;
    };
    QList<Shown> dialogs;
    QStringList toasts;

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override {
        dialogs.append({content, options});
        co_return QVariant();
    }
    void closeDialog(QVariant) override {}
    void toast(QString message) override { toasts.append(message); }
    QCoro::Task<> login() override { co_return; }
};
