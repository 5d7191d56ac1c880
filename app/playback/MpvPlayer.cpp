#include "playback/MpvPlayer.h"

#include "base/HostConfig.h"
#include "playback/MpvLibrary.h"
#include "playback/PlaybackLog.h"
#include "playback/StringUtil.h"

#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <mpv/client.h>
#include <qcorosignal.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <utility>

namespace {

enum Observed : quint64 { obsPause = 1, obsTimePos, obsDuration, obsEofReached };

std::chrono::microseconds fromSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(std::llround(seconds * 1e6));
}

// What a log line may show of an address: no query (it can carry credentials).
QString shownAddress(const QString& address) {
    const QUrl url(address);
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1
               ? url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
               : address;
}

// Addresses come from the service. libmpv understands many more kinds than songs need (filter
// graphs, edit lists, other programs' protocols, named pipes and devices); only web addresses
// and plain files given by their absolute path may reach it.
bool isPlayableAddress(const QString& address) {
    if (address.isEmpty())
        return false;
    if (address.startsWith(QLatin1Char('/'))) {
        const QFileInfo file(address);
        return file.isAbsolute() && !file.isSymLink() && file.isFile();
    }
    return StringUtil::isWebAddress(address);
}

} // namespace

MpvPlayer::Options MpvPlayer::Options::fromEnvironment() {
    Options options;
    options.caFile = HostConfig::caFile();
    options.nullAudio = qEnvironmentVariable("TAVELO_AO_NULL") == QLatin1String("1");
    return options;
}

void MpvPlayer::initEngine() {
    std::setlocale(LC_NUMERIC, "C");
}

MpvPlayer::MpvPlayer(MpvLibrary& library, const Options& options, QObject* parent)
    : PlayerEngine(parent)
    , _library(library)
    , _options(options) {
    initEngine();
    if (library.isSettled())
        _onLibrary();
    else
        connect(&library, &MpvLibrary::loaded, this, &MpvPlayer::_onLibrary);
}

void MpvPlayer::_onLibrary() {
    if (_settled)
        return;
    _api = _library.api();
    if (_api)
        _setUp(_options);
    _settled = true;
    QPointer<MpvPlayer> alive(this);
    for (std::function<void()>& operation : std::exchange(_pending, {})) {
        if (!alive)
            return;
        operation();
    }
    if (alive)
        emit settled();
}

void MpvPlayer::_whenReady(std::function<void()> operation) {
    if (_settled)
        operation();
    else
        _pending.push_back(std::move(operation));
}

void MpvPlayer::_setUp(const Options& options) {
    const MpvApi& mpv = *_api;
    _mpv = mpv.create();
    if (!_mpv) {
        qCCritical(lcPlayback) << "the media engine could not be created";
        return;
    }
    auto set = [this](const char* name, const QByteArray& value) {
        if (_api->setOptionString(_mpv, name, value.constData()) < 0)
            qCWarning(lcPlayback) << "media engine option refused:" << name;
    };
    set("config", "no");
    set("terminal", "no");
    set("vo", "null");
    set("video", "no");
    set("audio-display", "no");
    set("input-default-bindings", "no");
    // Never hand an address to an outside downloader, never run scripts from the profile.
    set("ytdl", "no");
    set("load-scripts", "no");
    // Its built-in scripts (statistics overlay, console, conditional profiles) each run a Lua
    // state on a thread of their own, for a window and keys this player never has.
    set("load-stats-overlay", "no");
    set("load-osd-console", "no");
    set("load-auto-profiles", "no");
    set("audio-fallback-to-null", "yes");
    // libmpv does not verify TLS unless told to.
    set("tls-verify", "yes");
    // Its HTTP reader follows redirects wherever they lead, https to plain http included: song
    // addresses are followed no further than the service gave them.
    set("stream-lavf-o", "max_redirects=0");
    if (!options.caFile.isEmpty())
        set("tls-ca-file", options.caFile.toUtf8());
    if (options.nullAudio)
        set("ao", "null");
    // At the end of a song the player keeps the file and pauses on its last moment, so that
    // playing it again is a seek, and the end is reported by the end-of-file flag.
    set("keep-open", "yes");
    set("idle", "yes");
    if (mpv.initialize(_mpv) < 0) {
        qCCritical(lcPlayback) << "the media engine could not be started";
        mpv.terminateDestroy(_mpv);
        _mpv = nullptr;
        return;
    }
    mpv.observeProperty(_mpv, obsPause, "pause", MPV_FORMAT_FLAG);
    mpv.observeProperty(_mpv, obsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv.observeProperty(_mpv, obsDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv.observeProperty(_mpv, obsEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv.setWakeupCallback(_mpv, &MpvPlayer::_onWakeup, this);
}

MpvPlayer::~MpvPlayer() {
    if (_mpv) {
        _api->setWakeupCallback(_mpv, nullptr, nullptr);
        _api->terminateDestroy(_mpv);
    }
}

void MpvPlayer::_onWakeup(void* context) {
    // Called on one of libmpv's threads: post one drain, however many wake-ups come in a burst.
    auto* player = static_cast<MpvPlayer*>(context);
    if (!player->_wakeupPosted.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::_drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::_drainEvents() {
    _wakeupPosted = false;
    if (!_mpv)
        return;
    QPointer<MpvPlayer> alive(this);
    while (alive) {
        mpv_event* event = _api->waitEvent(_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        _handle(*event);
    }
}

void MpvPlayer::_handle(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        _loaded = false;
        _eof = false;
        // The file before is gone: playing now can only be heard as the new one.
        if (const std::optional<bool> paused = std::exchange(_pauseAtStart, std::nullopt))
            _setFlag("pause", *paused);
        reportCompleted(false);
        break;
    case MPV_EVENT_FILE_LOADED:
        _loaded = true;
        _tried = true;
        _updatePlaying();
        if (const std::optional<SeekAtLoad> seek = std::exchange(_seekAtLoad, std::nullopt)) {
            const QByteArray seconds = QByteArray::number(double(seek->position.count()) / 1e6, 'f', 6);
            const char* command[] = {"seek", seconds.constData(), "absolute", nullptr};
            if (_api->commandAsync(_mpv, seek->reply, command) < 0) {
                _replied.insert(seek->reply);
                emit commandFinished(seek->reply, MPV_ERROR_COMMAND);
            }
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        _loaded = false;
        _tried = true;
        _updatePlaying();
        if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
            _dropSeekAtLoad();
            // Never a completion: a queue of broken addresses must not be skipped through.
            const QString reason = QString::fromUtf8(_api->errorString(end->error));
            qCWarning(lcPlayback).noquote() << "cannot play" << shownAddress(_address) << ":" << reason;
            emit loadFailed(_address, reason);
        } else if (end && end->reason == MPV_END_FILE_REASON_EOF) {
            reportCompleted(true);
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        switch (event.reply_userdata) {
        case obsPause:
            if (property->format == MPV_FORMAT_FLAG) {
                _paused = *static_cast<int*>(property->data) != 0;
                // The engine has caught up with what was asked; until then a report of the
                // earlier value is old news.
                if (_pauseAsked == _paused)
                    _pauseAsked.reset();
                _updatePlaying();
            }
            break;
        case obsTimePos:
            if (property->format == MPV_FORMAT_DOUBLE)
                reportPosition(fromSeconds(*static_cast<double*>(property->data)));
            break;
        case obsDuration:
            if (property->format == MPV_FORMAT_DOUBLE)
                reportDuration(fromSeconds(*static_cast<double*>(property->data)));
            break;
        case obsEofReached:
            if (property->format == MPV_FORMAT_FLAG) {
                // The end first, then "not playing": whoever follows the end already knows why.
                _eof = *static_cast<int*>(property->data) != 0;
                reportCompleted(_eof);
                _updatePlaying();
            }
            break;
        default:
            break;
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata != 0) {
            // Kept until its seek has seen it: the waiting coroutine may resume after this drain.
            _replied.insert(event.reply_userdata);
            emit commandFinished(event.reply_userdata, event.error);
        }
        break;
    case MPV_EVENT_SHUTDOWN:
        qCWarning(lcPlayback) << "the media engine shut down";
        break;
    default:
        break;
    }
}

void MpvPlayer::_updatePlaying() {
    // Nothing to say before the first file was tried: the player has not done anything yet.
    if (_tried)
        reportPlaying(_loaded && !_pauseAsked.value_or(_paused) && !_eof);
}

void MpvPlayer::_setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    _api->setPropertyAsync(_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::_setPause(bool paused) {
    // The engine reports its pause flag lazily: a file opened paused may say it is loaded before
    // the flag's new value is reported. What was asked counts until the report agrees.
    _pauseAsked = paused;
    _setFlag("pause", paused);
}

void MpvPlayer::_askPause(bool paused) {
    if (_pauseAtStart) {
        // Still waiting for the old file to go: pausing is never heard, playing must wait.
        _pauseAtStart = paused;
        _pauseAsked = paused;
        if (paused)
            _setFlag("pause", true);
        return;
    }
    _setPause(paused);
}

void MpvPlayer::open(const QString& address, bool play) {
    if (play)
        _library.start(); // sound is wanted now
    if (!_settled) {
        _whenReady([this, address, play] { open(address, play); });
        return;
    }
    if (!_mpv) {
        // Nothing was tried, so the player stays stopped; the cause is in the log already.
        emit loadFailed(address, QStringLiteral("no media engine"));
        return;
    }
    _address = address;
    if (!isPlayableAddress(address)) {
        qCWarning(lcPlayback).noquote() << "refused to play" << shownAddress(address);
        // What played before is not the current song any more.
        const char* stop[] = {"stop", nullptr};
        _api->commandAsync(_mpv, 0, stop);
        _pauseAtStart.reset();
        _engineEmpty = true;
        _cued.clear();
        _dropSeekAtLoad();
        _loaded = false;
        _tried = true;
        _updatePlaying();
        emit loadFailed(address, QStringLiteral("not a web address or a plain file"));
        return;
    }
    _cued.clear();
    _dropSeekAtLoad();
    if (!play && _engineEmpty) {
        // Said at once: the song rests, as it would once loaded.
        _cued = address;
        _tried = true;
        _updatePlaying();
        return;
    }
    // A file loaded, or one asked for and not started yet, may still sound when unpaused: the
    // new file is asked for first and "play" waits for the engine to start it.
    const bool oldFileMayResume = _loaded || _pauseAtStart;
    if (!play || !oldFileMayResume)
        _askPause(!play);
    _load(address);
    if (play && oldFileMayResume) {
        _pauseAtStart = false;
        _pauseAsked = false;
    }
}

void MpvPlayer::_load(const QString& address) {
    const QByteArray file = address.toUtf8();
    const char* command[] = {"loadfile", file.constData(), "replace", nullptr};
    if (_api->commandAsync(_mpv, 0, command) < 0)
        qCWarning(lcPlayback).noquote() << "cannot load" << shownAddress(address);
    else
        _engineEmpty = false;
}

void MpvPlayer::_loadCued(bool play) {
    // The engine holds nothing: no old file can sound, so the flag may go first.
    _setPause(!play);
    _load(std::exchange(_cued, QString()));
}

void MpvPlayer::_dropSeekAtLoad() {
    // Its waiting coroutine ends; the song it was for is gone.
    if (const std::optional<SeekAtLoad> seek = std::exchange(_seekAtLoad, std::nullopt))
        QMetaObject::invokeMethod(
            this,
            [this, reply = seek->reply] {
                _replied.insert(reply);
                emit commandFinished(reply, MPV_ERROR_GENERIC);
            },
            Qt::QueuedConnection);
}

void MpvPlayer::play() {
    _library.start();
    _whenReady([this] {
        if (!_mpv)
            return;
        if (!_cued.isEmpty())
            _loadCued(true);
        else
            _askPause(false);
    });
}

void MpvPlayer::pause() {
    _whenReady([this] {
        if (_mpv)
            _askPause(true);
    });
}

void MpvPlayer::stop() {
    if (!_settled) {
        _whenReady([this] { stop(); });
        return;
    }
    if (!_mpv)
        return;
    const char* command[] = {"stop", nullptr};
    _api->commandAsync(_mpv, 0, command);
    _pauseAtStart.reset();
    _engineEmpty = true;
    _cued.clear();
    _dropSeekAtLoad();
    // Said at once: the engine's own end report comes later, and must not be the first word.
    _loaded = false;
    _tried = true;
    _updatePlaying();
}

quint64 MpvPlayer::_sendSeek(std::chrono::microseconds position) {
    if (!_mpv)
        return 0;
    const quint64 reply = _nextReply++;
    if (!_cued.isEmpty()) {
        // A seek in a song that rests is the listener at work: the engine gets the file now and
        // the seek once it has opened it.
        _loadCued(false);
        _seekAtLoad = SeekAtLoad{reply, position};
        return reply;
    }
    const QByteArray seconds = QByteArray::number(double(position.count()) / 1e6, 'f', 6);
    const char* command[] = {"seek", seconds.constData(), "absolute", nullptr};
    return _api->commandAsync(_mpv, reply, command) < 0 ? 0 : reply;
}

void MpvPlayer::prepare() {
    _library.start();
}

QCoro::Task<> MpvPlayer::seek(std::chrono::microseconds position) {
    // A seek in a restored song is the listener at work: the position must move now.
    _library.start();
    QPointer<MpvPlayer> self(this);
    quint64 reply = 0;
    if (_settled) {
        reply = _sendSeek(position);
    } else {
        // Sent in its turn among what else waits for the library.
        auto sent = std::make_shared<quint64>(0);
        _whenReady([this, position, sent] { *sent = _sendSeek(position); });
        co_await qCoro(this, &MpvPlayer::settled, std::chrono::minutes(1));
        if (!self)
            co_return;
        reply = *sent;
    }
    if (reply == 0)
        co_return;
    // The reply comes within milliseconds; the limit only keeps a lost one from hanging us.
    while (self && !_replied.remove(reply)) {
        auto finished = co_await qCoro(this, &MpvPlayer::commandFinished, std::chrono::seconds(5));
        if (!finished)
            break;
    }
}

void MpvPlayer::setVolume(double volume) {
    _whenReady([this, volume] {
        if (!_mpv)
            return;
        double value = volume;
        _api->setPropertyAsync(_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
    });
}
