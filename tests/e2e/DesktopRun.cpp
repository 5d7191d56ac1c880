#include "DesktopRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

// A test or benchmark killed from outside takes what it started with it.
void endWithParent(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

VirtualDisplay::~VirtualDisplay() {
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(5000)) {
            _process.kill();
            _process.waitForFinished(2000);
        }
    }
}

bool VirtualDisplay::start(QSize screen) {
    endWithParent(_process);
    // The server writes its display number on the descriptor it is given: here its stdout.
    _process.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!_process.waitForStarted(10000)) {
        _error = QStringLiteral("cannot start Xvfb: %1").arg(_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(20000);
    while (!_process.canReadLine()) {
        if (deadline.hasExpired() ||
            !_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            _error = QStringLiteral("Xvfb gave no display number: %1")
                         .arg(QString::fromLocal8Bit(_process.readAllStandardError()));
            return false;
        }
    }
    _name = QLatin1Char(':') + QString::fromLatin1(_process.readLine()).trimmed();
    return true;
}

TaveloRun::TaveloRun(QObject* parent)
    : QObject(parent) {
    _process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&_process, &QProcess::readyRead, this, [this] { _output += _process.readAll(); });
    endWithParent(_process);
}

TaveloRun::~TaveloRun() {
    kill();
}

bool TaveloRun::start(const Options& options) {
    const QString p = options.profile;
    for (const char* sub : {"/home", "/config", "/data", "/cache", "/state", "/runtime"})
        QDir().mkpath(p + QLatin1String(sub));
    QFile::setPermissions(p + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // What the test runner sets for offscreen unit tests does not apply to a real desktop run.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QSG_RHI_BACKEND"));
    env.remove(QStringLiteral("TAVELO_RENDERER"));
    env.remove(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), options.display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    _scale = options.scale;
    if (options.scale != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(options.scale));
    if (!options.quickBackend.isEmpty())
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), options.quickBackend);
    env.insert(QStringLiteral("HOME"), p + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), p + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), p + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), p + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), p + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), p + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("tavelo.probe.debug=%1;tavelo.screens.debug=true;"
                              "qt.scenegraph.time.renderloop.debug=true")
                   .arg(options.probe ? QStringLiteral("true") : QStringLiteral("false")));
    for (const QString& variable : options.environment) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        env.insert(variable.left(equals), variable.mid(equals + 1));
    }
    _process.setProcessEnvironment(env);
    _output.clear();
    _clock.start();
    _process.start(options.program, {});
    return _process.waitForStarted(10000);
}

bool TaveloRun::waitForOutput(const QByteArray& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!_output.contains(text)) {
        if (deadline.hasExpired() || !running())
            return _output.contains(text);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

QList<QPair<QString, QRect>> TaveloRun::_probe() const {
    // The newest list that is complete: from its "begin" to its "end".
    const qsizetype end = _output.lastIndexOf("probe: end ");
    if (end < 0)
        return {};
    const qsizetype begin = _output.lastIndexOf("probe: begin ", end);
    if (begin < 0)
        return {};
    QList<QPair<QString, QRect>> items;
    for (const QByteArray& line : _output.mid(begin, end - begin).split('\n')) {
        const qsizetype at = line.indexOf("probe: item ");
        if (at < 0)
            continue;
        const QList<QByteArray> parts = line.mid(at + 12).trimmed().split(' ');
        if (parts.size() != 5)
            continue;
        items.append({QString::fromUtf8(parts[0]),
                      QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt())});
    }
    return items;
}

std::optional<QRect> TaveloRun::waitForItem(const QString& name, int timeoutMs, QSize minimum, int index) {
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        int seen = 0;
        for (const auto& [itemName, rect] : _probe()) {
            if (itemName != name || rect.width() < minimum.width() || rect.height() < minimum.height())
                continue;
            // The probe writes the program's units; the display counts its own pixels.
            if (seen++ == index)
                return QRect(qRound(rect.x() * _scale), qRound(rect.y() * _scale),
                             qRound(rect.width() * _scale), qRound(rect.height() * _scale));
        }
        if (deadline.hasExpired() || !running())
            return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

bool TaveloRun::showsItem(const QString& name) const {
    for (const auto& item : _probe()) {
        if (item.first == name)
            return true;
    }
    return false;
}

int TaveloRun::framesRendered() const {
    // The threaded and basic loops say "frame rendered in", the software one "Frame rendered with".
    return int(_output.count("frame rendered in") + _output.count("Frame rendered with"));
}

bool TaveloRun::waitForQuiet(int quietMs, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    int frames = framesRendered();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs) {
        if (deadline.hasExpired() || !running())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
        const int now = framesRendered();
        if (now != frames) {
            frames = now;
            quiet.restart();
        }
    }
    return true;
}

QList<qint64> TaveloRun::descendants() const {
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after the last ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.insert(rest[1].toLongLong(), pid);
    }
    QList<qint64> found;
    QList<qint64> todo{pid()};
    while (!todo.isEmpty()) {
        const qint64 parent = todo.takeFirst();
        for (const qint64 child : children.values(parent)) {
            found.append(child);
            todo.append(child);
        }
    }
    return found;
}

void TaveloRun::kill() {
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.kill();
    _process.waitForFinished(5000);
}
