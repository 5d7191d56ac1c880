#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A private sound server (pulseaudio with one null sink) and a reader of that sink's monitor.
// The reader runs on a thread of its own, so that when a sample arrived does not depend on the
// caller's event loop, and keeps the stretches of sound it has heard.
class SoundSink {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int rate = 48000;

    // A stretch of samples louder than the threshold, with no silent gap longer than
    // `gapMs` inside it.
    struct Sound {
        Clock::time_point begin;
        Clock::time_point end;
        int peak = 0; // of 32767
    };

    ~SoundSink();
    bool start();
    QString errorString() const { return _error; }
    // PULSE_SERVER=… for a program that is to play into the sink.
    QString clientVariable() const;

    // Every stretch of sound heard since `from` (the last one possibly still going on).
    std::vector<Sound> soundsSince(Clock::time_point from) const;
    // Whether anything has sounded during the last `ms`.
    bool silentFor(int ms) const;

    static constexpr int gapMs = 20;
    // About -60 dB of full scale: a paused stream is exact zeros.
    static constexpr int threshold = 32;

private:
    void _read(int fd);

    QTemporaryDir _dir;
    QProcess _server;
    pid_t _reader = 0;
    int _fd = -1;
    std::thread _thread;
    std::atomic_bool _stop{false};
    mutable std::mutex _mutex;
    std::vector<Sound> _sounds;
    Clock::time_point _lastLoud{};
    bool _inSound = false;
    QString _error;
};
