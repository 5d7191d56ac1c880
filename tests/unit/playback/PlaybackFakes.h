#pragma once

#include "playback/PlayerEngine.h"
#include "playback/SongSource.h"
#include "shell/UiDoors.h"
#include "store/DownloadService.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <qcorotimer.h>

#include <chrono>

// An engine that records what it is asked and reports what the test tells it to.
class FakeEngine : public PlayerEngine {
    Q_OBJECT
public:
    QList<QPair<QString, bool>> opened;
    QList<std::chrono::microseconds> seeks;
    QList<double> volumes;
    int plays = 0;
    int pauses = 0;

    void open(const QString& address, bool play) override { opened.append({address, play}); }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    QCoro::Task<> seek(std::chrono::microseconds position) override {
        seeks.append(position);
        co_return;
    }
    void setVolume(double volume) override { volumes.append(volume); }

    void reportsPlaying(bool playing) { reportPlaying(playing); }
    void reportsCompleted(bool completed) { reportCompleted(completed); }
    void reportsDuration(std::chrono::microseconds duration) { reportDuration(duration); }
    void reportsPosition(std::chrono::microseconds position) { reportPosition(position); }
    QString lastAddress() const { return opened.isEmpty() ? QString() : opened.last().first; }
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
