#pragma once

#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QNetworkAccessManager;

// Runs `tavelo-devserver` for a test: starts it on a free loopback port with a throw-away
// state folder (or a given one), reads its start-up lines, talks to its control API, and
// stops it when the object goes away.
class DevServerProcess : public QObject {
    Q_OBJECT
public:
    explicit DevServerProcess(QObject* parent = nullptr);
    ~DevServerProcess() override;

    // `arguments` are added to "--port 0 --state DIR"; "--quick-tunes" is added unless
    // `fullTunes` is true. An empty `stateFolder` uses a temporary folder.
    bool start(const QStringList& arguments = {}, const QString& stateFolder = {}, bool fullTunes = false,
               int timeoutMs = 60'000);
    void stop();
    QString errorString() const { return _error; }

    QString hostPort() const { return _hostPort; } // "127.0.0.1:PORT", for the TAVELO_*_HOST variables
    QString baseUrl() const { return QStringLiteral("https://") + _hostPort; }
    QString caPath() const { return _caPath; }
    QString adminToken() const { return _adminToken; }
    QString stateFolder() const { return _stateFolder; }
    qint64 pid() const { return _process.processId(); }

    // The default TLS configuration with the server's CA added: what a client given
    // TAVELO_CA_FILE uses.
    QSslConfiguration sslConfiguration() const;

    // Environment for a client process pointed at this server (all five hosts and the CA).
    QStringList clientEnvironment() const;
    // The same set in this process's own environment (tests that run the client in-process).
    void exportClientEnvironment() const;

    // Synchronous control call: "GET"/"POST"/"DELETE" on "/__devserver/<name>". Returns the
    // reply object; `status` gets the HTTP status (0 when the server did not answer).
    QJsonObject control(const QByteArray& method, const QString& name, const QJsonObject& body = {},
                        int* status = nullptr);

    // Synchronous operation call with the common members added, as the client sends them.
    QJsonObject call(const QString& path, const QJsonObject& members = {}, const QString& token = {},
                     const QString& userId = {}, int* status = nullptr);

    static QString program();

private:
    QByteArray _request(const QByteArray& method, const QString& path, const QByteArray& body,
                        const QList<QPair<QByteArray, QByteArray>>& headers, int* status);

    QProcess _process;
    std::unique_ptr<QTemporaryDir> _tempState;
    std::unique_ptr<QNetworkAccessManager> _network;
    QString _stateFolder;
    QString _hostPort;
    QString _caPath;
    QString _adminToken;
    QString _error;
};
