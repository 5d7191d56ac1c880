#include "playback/MpvPlayer.h"

#include "base/HostConfig.h"
#include "playback/PlaybackLog.h"
#include "playback/StringUtil.h"
#include "base/HostConfig.h"

#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <mpv/client.h>
#include <qcorosignal.h>

#include <clocale>
#include <cmath>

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

MpvPlayer::MpvPlayer(const Options& options, QObject* parent)
    : PlayerEngine(parent) {
    initEngine();
    _mpv = mpv_create();
    if (!_mpv) {
        qCCritical(lcPlayback) << "the media engine could not be created";
        return;
    }
    auto set = [this](const char* name, const QByteArray& value) {
        if (mpv_set_option_string(_mpv, name, value.constData()) < 0)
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
    if (mpv_initialize(_mpv) < 0) {
        qCCritical(lcPlayback) << "the media engine could not be started";
        mpv_terminate_destroy(_mpv);
        _mpv = nullptr;
        return;
    }
    mpv_observe_property(_mpv, obsPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(_mpv, obsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(_mpv, obsDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(_mpv, obsEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(_mpv, &MpvPlayer::_onWakeup, this);
}

MpvPlayer::~MpvPlayer() {
    if (_mpv) {
        mpv_set_wakeup_callback(_mpv, nullptr, nullptr);
        mpv_terminate_destroy(_mpv);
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
        mpv_event* event = mpv_wait_event(_mpv, 0);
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
        reportCompleted(false);
        break;
    case MPV_EVENT_FILE_LOADED:
        _loaded = true;
        _tried = true;
        _updatePlaying();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        _loaded = false;
        _tried = true;
        _updatePlaying();
        if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
            // Never a completion: a queue of broken addresses must not be skipped through.
            const QString reason = QString::fromUtf8(mpv_error_string(end->error));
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
        if (event.reply_userdata != 0)
            emit commandFinished(event.reply_userdata, event.error);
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
        reportPlaying(_loaded && !_paused && !_eof);
}

void MpvPlayer::_setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    mpv_set_property_async(_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::open(const QString& address, bool play) {
    if (!_mpv)
        return;
    _address = address;
    if (!isPlayableAddress(address)) {
        qCWarning(lcPlayback).noquote() << "refused to play" << shownAddress(address);
        // What played before is not the current song any more.
        const char* stop[] = {"stop", nullptr};
        mpv_command_async(_mpv, 0, stop);
        _loaded = false;
        _tried = true;
        _updatePlaying();
        emit loadFailed(address, QStringLiteral("not a web address or a plain file"));
        return;
    }
    _setFlag("pause", !play);
    const QByteArray file = address.toUtf8();
    const char* command[] = {"loadfile", file.constData(), "replace", nullptr};
    if (mpv_command_async(_mpv, 0, command) < 0)
        qCWarning(lcPlayback).noquote() << "cannot load" << shownAddress(address);
}

void MpvPlayer::play() {
    if (_mpv)
        _setFlag("pause", false);
}

void MpvPlayer::pause() {
    if (_mpv)
        _setFlag("pause", true);
}

void MpvPlayer::stop() {
    if (!_mpv)
        return;
    const char* command[] = {"stop", nullptr};
    mpv_command_async(_mpv, 0, command);
    // Said at once: the engine's own end report comes later, and must not be the first word.
    _loaded = false;
    _tried = true;
    _updatePlaying();
}

QCoro::Task<> MpvPlayer::seek(std::chrono::microseconds position) {
    if (!_mpv)
        co_return;
    const quint64 reply = _nextReply++;
    const QByteArray seconds = QByteArray::number(double(position.count()) / 1e6, 'f', 6);
    const char* command[] = {"seek", seconds.constData(), "absolute", nullptr};
    if (mpv_command_async(_mpv, reply, command) < 0)
        co_return;
    QPointer<MpvPlayer> self(this);
    // The reply comes within milliseconds; the limit only keeps a lost one from hanging us.
    while (self) {
        auto finished = co_await qCoro(this, &MpvPlayer::commandFinished, std::chrono::seconds(5));
        if (!finished || !self || std::get<0>(*finished) == reply)
            break;
    }
}

void MpvPlayer::setVolume(double volume) {
    if (!_mpv)
        return;
    double value = volume;
    mpv_set_property_async(_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}
