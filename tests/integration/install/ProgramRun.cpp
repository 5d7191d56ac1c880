#include "ProgramRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <csignal>

QProcessEnvironment ProgramRun::profileEnvironment(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&](const char* variable, const QString& name) {
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
        return path;
    };
    folder("HOME", QStringLiteral("home"));
    const QString config = folder("XDG_CONFIG_HOME", QStringLiteral("config"));
    folder("XDG_DATA_HOME", QStringLiteral("data"));
    folder("XDG_CACHE_HOME", QStringLiteral("cache"));
    folder("XDG_STATE_HOME", QStringLiteral("state"));
    const QString runtime = folder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The consent is given, as on every start but the first.
    QSettings settings(config + QStringLiteral("/com.corvane.app/tavelo_pc.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("privacyAgreed"), QStringLiteral("yes"));
    settings.sync();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("*.debug=false\ntavelo.screens.debug=true"));
    return environment;
}

ProgramRun::ProgramRun(QString program, QProcessEnvironment environment)
    : _program(std::move(program)) {
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.setStandardOutputFile(QProcess::nullDevice());
}

ProgramRun::~ProgramRun() {
    kill();
}

bool ProgramRun::start() {
    _process.start(_program, {});
    return _process.waitForStarted(10000);
}

QByteArray ProgramRun::errors() {
    _errors += _process.readAllStandardError();
    return _errors;
}

bool ProgramRun::waitForLine(const QByteArray& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!errors().contains(text)) {
        if (_process.state() != QProcess::Running || deadline.hasExpired())
            return errors().contains(text);
        _process.waitForReadyRead(50);
    }
    return true;
}

int ProgramRun::waitForExit(int timeoutMs) {
    if (_process.state() != QProcess::NotRunning && !_process.waitForFinished(timeoutMs))
        return -1;
    errors();
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -2; // -2: died of a signal
}

int ProgramRun::stop(int timeoutMs) {
    if (_process.state() == QProcess::Running)
        ::kill(pid_t(_process.processId()), SIGTERM);
    const int code = waitForExit(timeoutMs);
    if (code == -1)
        kill();
    return code;
}

void ProgramRun::kill() {
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}
