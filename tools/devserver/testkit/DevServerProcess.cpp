#include "DevServerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

DevServerProcess::DevServerProcess(QObject* parent)
    : QObject(parent) {
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.setReadChannel(QProcess::StandardOutput);
#ifdef Q_OS_LINUX
    // A test killed from outside takes its service with it.
    _process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

DevServerProcess::~DevServerProcess() {
    stop();
}

QString DevServerProcess::program() {
    const QString fromEnvironment = qEnvironmentVariable("TAVELO_DEVSERVER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString buildDir = qEnvironmentVariable("TAVELO_BUILD_DIR");
    if (!buildDir.isEmpty() && QFileInfo::exists(buildDir + QStringLiteral("/bin/tavelo-devserver")))
        return buildDir + QStringLiteral("/bin/tavelo-devserver");
#ifdef TAVELO_DEVSERVER_PROGRAM
    return QStringLiteral(TAVELO_DEVSERVER_PROGRAM);
#else
    return QStringLiteral("tavelo-devserver");
#endif
}

bool DevServerProcess::start(const QStringList& arguments, const QString& stateFolder, bool fullTunes,
                             int timeoutMs) {
    stop();
    _error.clear();
    if (stateFolder.isEmpty()) {
        _tempState = std::make_unique<QTemporaryDir>();
        if (!_tempState->isValid()) {
            _error = QStringLiteral("cannot make a temporary state folder");
            return false;
        }
        _stateFolder = _tempState->path();
    } else {
        _stateFolder = stateFolder;
    }
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--state"), _stateFolder};
    if (!fullTunes)
        args << QStringLiteral("--quick-tunes");
    args << arguments;
    _process.start(program(), args);
    if (!_process.waitForStarted(10'000)) {
        _error = QStringLiteral("cannot start %1: %2").arg(program(), _process.errorString());
        return false;
    }

    const QDeadlineTimer deadline(timeoutMs);
    while (_hostPort.isEmpty() || _caPath.isEmpty() || _adminToken.isEmpty()) {
        if (!_process.canReadLine() &&
            !_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            _error = QStringLiteral("no start-up lines from the server (%1)")
                         .arg(QString::fromUtf8(_process.readAllStandardError()).trimmed());
            stop();
            return false;
        }
        while (_process.canReadLine()) {
            const QString line = QString::fromUtf8(_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("listening ")))
                _hostPort = line.mid(10);
            else if (line.startsWith(QLatin1String("ca ")))
                _caPath = line.mid(3);
            else if (line.startsWith(QLatin1String("admin-token ")))
                _adminToken = line.mid(12);
        }
        if (deadline.hasExpired()) {
            _error = QStringLiteral("the server did not start in time");
            stop();
            return false;
        }
    }
    _network = std::make_unique<QNetworkAccessManager>();
    return true;
}

void DevServerProcess::stop() {
    _network.reset();
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(5'000)) {
            _process.kill();
            _process.waitForFinished(2'000);
        }
    }
    _hostPort.clear();
    _caPath.clear();
    _adminToken.clear();
}

QSslConfiguration DevServerProcess::sslConfiguration() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(_caPath);
    return config;
}

QStringList DevServerProcess::clientEnvironment() const {
    QStringList env;
    for (const char* name : {"TAVELO_API_HOST", "TAVELO_WEB_HOST", "TAVELO_HELP_HOST",
                             "TAVELO_PUBLIC_WEB_HOST", "TAVELO_STATIC_HOST"})
        env << QStringLiteral("%1=%2").arg(QLatin1String(name), _hostPort);
    env << QStringLiteral("TAVELO_CA_FILE=%1").arg(_caPath);
    return env;
}

void DevServerProcess::exportClientEnvironment() const {
    for (const QString& variable : clientEnvironment()) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        qputenv(variable.left(equals).toUtf8().constData(), variable.mid(equals + 1).toUtf8());
    }
}

QByteArray DevServerProcess::_request(const QByteArray& method, const QString& path, const QByteArray& body,
                                      const QList<QPair<QByteArray, QByteArray>>& headers, int* status) {
    if (status)
        *status = 0;
    if (!_network)
        return {};
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setSslConfiguration(sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = _network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status)
        *status = code.isValid() ? code.toInt() : 0;
    const QByteArray data = reply->isFinished() ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    return data;
}

QJsonObject DevServerProcess::control(const QByteArray& method, const QString& name, const QJsonObject& body,
                                      int* status) {
    const QByteArray payload =
        method == "POST" ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
    const QByteArray data = _request(method, QStringLiteral("/__devserver/") + name, payload,
                                     {{"Authorization", "Bearer " + _adminToken.toLatin1()}}, status);
    return QJsonDocument::fromJson(data).object();
}

QJsonObject DevServerProcess::call(const QString& path, const QJsonObject& members, const QString& token,
                                   const QString& userId, int* status) {
    QJsonObject body = members;
    body.insert(QStringLiteral("deviceid"), QStringLiteral("test-device"));
    body.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    body.insert(QStringLiteral("appversion"), QStringLiteral("1.0.11"));
    if (!token.isEmpty())
        body.insert(QStringLiteral("token"), token);
    if (!userId.isEmpty())
        body.insert(QStringLiteral("userid"), userId);
    const QByteArray data =
        _request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), {}, status);
    return QJsonDocument::fromJson(data).object();
}
