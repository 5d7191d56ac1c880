#include "SoundSink.h"

#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

SoundSink::~SoundSink() {
    _stop = true;
    if (_reader > 0) {
        ::kill(_reader, SIGTERM);
        ::waitpid(_reader, nullptr, 0);
    }
    if (_thread.joinable())
        _thread.join();
    if (_fd >= 0)
        ::close(_fd);
    if (_server.state() != QProcess::NotRunning) {
        _server.terminate();
        if (!_server.waitForFinished(3000))
            _server.kill();
    }
}

QString SoundSink::clientVariable() const {
    return QStringLiteral("PULSE_SERVER=unix:") + _dir.filePath(QStringLiteral("native"));
}

bool SoundSink::start() {
    if (!_dir.isValid()) {
        _error = QStringLiteral("no temporary folder");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        env.insert(QLatin1String(name), _dir.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    _server.setProcessEnvironment(env);
    _server.setStandardOutputFile(QProcess::nullDevice());
    _server.setStandardErrorFile(_dir.filePath(QStringLiteral("server.log")));
    const QString socket = _dir.filePath(QStringLiteral("native"));
    _server.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("-L"),
                   QStringLiteral("module-null-sink sink_name=bench rate=%1 channels=2").arg(rate),
                   QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!_server.waitForStarted(5000)) {
        _error = QStringLiteral("pulseaudio did not start (is it installed?)");
        return false;
    }
    for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    if (!QFile::exists(socket)) {
        _error = QStringLiteral("pulseaudio made no socket");
        return false;
    }

    // One channel of the monitor, as raw 16-bit samples, in small pieces.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    const QByteArray server = QStringLiteral("--server=unix:%1").arg(socket).toUtf8();
    const QByteArray rateText = QByteArray("--rate=") + QByteArray::number(rate);
    std::vector<char*> argv{const_cast<char*>("parec"),
                            const_cast<char*>(server.constData()),
                            const_cast<char*>("-d"),
                            const_cast<char*>("bench.monitor"),
                            const_cast<char*>("--raw"),
                            const_cast<char*>("--format=s16le"),
                            const_cast<char*>(rateText.constData()),
                            const_cast<char*>("--channels=1"),
                            const_cast<char*>("--latency-msec=2"),
                            nullptr};
    const int spawned = posix_spawnp(&_reader, "parec", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        _reader = 0;
        _error = QStringLiteral("parec did not start (pulseaudio-utils)");
        return false;
    }
    _fd = pipe[0];
    _thread = std::thread([this] { _read(_fd); });
    return true;
}

void SoundSink::_read(int fd) {
    std::vector<qint16> buffer(rate / 50);
    const auto sampleTime = std::chrono::nanoseconds(1'000'000'000LL / rate);
    while (!_stop) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size() * sizeof(qint16));
        const Clock::time_point arrived = Clock::now();
        if (got <= 0)
            return;
        const std::size_t samples = std::size_t(got) / sizeof(qint16);
        std::lock_guard lock(_mutex);
        for (std::size_t i = 0; i < samples; ++i) {
            // The last sample of a piece is the one heard just before it arrived.
            const Clock::time_point at = arrived - sampleTime * std::int64_t(samples - 1 - i);
            const int level = std::abs(int(buffer[i]));
            if (level > threshold) {
                if (!_inSound || at - _lastLoud > std::chrono::milliseconds(gapMs)) {
                    _sounds.push_back({at, at, level});
                    _inSound = true;
                }
                _sounds.back().end = at;
                _sounds.back().peak = std::max(_sounds.back().peak, level);
                _lastLoud = at;
            } else if (_inSound && at - _lastLoud > std::chrono::milliseconds(gapMs)) {
                _inSound = false;
            }
        }
    }
}

std::vector<SoundSink::Sound> SoundSink::soundsSince(Clock::time_point from) const {
    std::lock_guard lock(_mutex);
    std::vector<Sound> out;
    for (const Sound& sound : _sounds) {
        if (sound.end >= from)
            out.push_back(sound);
    }
    return out;
}

bool SoundSink::silentFor(int ms) const {
    std::lock_guard lock(_mutex);
    return !_inSound && Clock::now() - _lastLoud > std::chrono::milliseconds(ms);
}
