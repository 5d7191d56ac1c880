#pragma once

#include "playback/PlayerEngine.h"

#include <QSet>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class MpvLibrary;
struct MpvApi;

struct mpv_handle;
struct mpv_event;

// The media engine: one libmpv player, audio only, driven from the UI thread. libmpv wakes us
// from its own threads; we drain its events on the UI thread. The library may still be loading
// when the player is made: what it is asked meanwhile is done, in the same order, once the
// library is there.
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

    // `library` outlives the player. The library loads when sound is first wanted: a player asked
    // to play, to seek or to get ready (`prepare`) starts it. A song only loaded paused (a queue
    // restored at start-up) waits until then, so a run in which nothing plays never maps it.
    explicit MpvPlayer(MpvLibrary& library, const Options& options = Options::fromEnvironment(),
                       QObject* parent = nullptr);
    ~MpvPlayer() override;

    // True once libmpv is set up. False while the library loads, and for good when it could not
    // be loaded or started: every file asked for then fails with `loadFailed`.
    bool isValid() const { return _mpv != nullptr; }
    // The library has loaded (or failed) and the player has done what it was asked meanwhile.
    bool isSettled() const { return _settled; }

    void open(const QString& address, bool play) override;
    void play() override;
    void pause() override;
    void stop() override;
    QCoro::Task<> seek(std::chrono::microseconds position) override;
    void setVolume(double volume) override;
    void prepare() override;

signals:
    // A command sent with a reply id finished.
    void commandFinished(quint64 replyId, int error);
    // A file could not be played (missing, not audio, unreachable, no engine).
    void loadFailed(const QString& address, const QString& reason);
    // The library has loaded or failed; see isSettled().
    void settled();

private:
    void _setUp(const Options& options);
    void _onLibrary();
    // Runs `operation` now, or once the library is there.
    void _whenReady(std::function<void()> operation);
    static void _onWakeup(void* context);
    void _drainEvents();
    void _handle(const mpv_event& event);
    void _setFlag(const char* name, bool value);
    void _setPause(bool paused);
    // Asks for `paused`, holding back "play" while an old file may still be there to resume.
    void _askPause(bool paused);
    quint64 _sendSeek(std::chrono::microseconds position);
    void _load(const QString& address);
    // Hands the cued song to the engine, playing or paused.
    void _loadCued(bool play);
    // A seek asked of a cued song, sent once the engine has the file.
    void _dropSeekAtLoad();
    void _updatePlaying();

    MpvLibrary& _library;
    const Options _options;
    const MpvApi* _api = nullptr;
    mpv_handle* _mpv = nullptr;
    bool _settled = false;
    // Asked before the library was there, in order.
    std::vector<std::function<void()>> _pending;
    std::atomic_bool _wakeupPosted{false};
    bool _loaded = false;
    bool _paused = false;
    // The pause flag last asked for, until the engine reports it.
    std::optional<bool> _pauseAsked;
    // "Play" for a file being opened over another: sent once the engine has let go of the old
    // one, since the old file, paused, would otherwise sound again until the new one replaces it.
    std::optional<bool> _pauseAtStart;
    // Nothing handed to the engine since it started or was last stopped.
    bool _engineEmpty = true;
    // A song opened paused on an empty engine, not handed to it yet.
    QString _cued;
    struct SeekAtLoad {
        quint64 reply;
        std::chrono::microseconds position;
    };
    std::optional<SeekAtLoad> _seekAtLoad;
    bool _eof = false;
    bool _tried = false;
    QString _address;
    quint64 _nextReply = 1;
    // Seeks whose reply came and was not yet taken by their waiting coroutine.
    QSet<quint64> _replied;
};
