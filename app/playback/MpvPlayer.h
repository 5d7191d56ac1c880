#pragma once

#include "playback/PlayerEngine.h"

#include <atomic>

struct mpv_handle;
struct mpv_event;

// The media engine: one libmpv player, audio only, driven from the UI thread. libmpv wakes us
// from its own threads; we drain its events on the UI thread.
class MpvPlayer : public PlayerEngine {
    Q_OBJECT
public:
    struct Options {
        // Extra authority for TLS (the stand-in service's CA); empty: the system's only.
        QString caFile;
        // No sound device at all: tests and machines without audio.
        bool nullAudio = false;
        // Read from TAVELO_CA_FILE and TAVELO_AO_NULL=1.
        static Options fromEnvironment();
    };

    // Once per process, before the first player: libmpv parses numbers in the C locale.
    static void initEngine();

    explicit MpvPlayer(const Options& options = Options::fromEnvironment(), QObject* parent = nullptr);
    ~MpvPlayer() override;

    // False when libmpv could not be set up; every call is then ignored.
    bool isValid() const { return _mpv != nullptr; }

    void open(const QString& address, bool play) override;
    void play() override;
    void pause() override;
    void stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    void setVolume(double volume) override;

signals:
    // A command sent with a reply id finished.
    void commandFinished(quint64 replyId, int error);
    // A file could not be played (missing, not audio, unreachable).
    void loadFailed(const QString& address, const QString& reason);

private:
    static void _onWakeup(void* context);
    void _drainEvents();
    void _handle(const mpv_event& event);
    void _setFlag(const char* name, bool value);
    void _updatePlaying();

    mpv_handle* _mpv = nullptr;
    std::atomic_bool _wakeupPosted{false};
    bool _loaded = false;
    bool _paused = false;
    bool _eof = false;
    bool _tried = false;
    QString _address;
    quint64 _nextReply = 1;
};
