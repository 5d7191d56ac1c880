#include "base/HostConfig.h"

#include <QLoggingCategory>
#include <QSslCertificate>
#include <QtGlobal>

#include "base/BaseLog.h"

namespace {

QString fromEnvironment(const char* name, const char* builtIn) {
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

QUrl onHost(const QString& scheme, const QString& host, const QString& path) {
    return QUrl(scheme + QStringLiteral("://") + host + path);
}

} // namespace

QString HostConfig::apiHost() {
    return fromEnvironment("TAVELO_API_HOST", TAVELO_DEFAULT_API_HOST);
}
QString HostConfig::webHost() {
    return fromEnvironment("TAVELO_WEB_HOST", TAVELO_DEFAULT_WEB_HOST);
}
QString HostConfig::helpHost() {
    return fromEnvironment("TAVELO_HELP_HOST", TAVELO_DEFAULT_HELP_HOST);
}
QString HostConfig::publicWebHost() {
    return fromEnvironment("TAVELO_PUBLIC_WEB_HOST", TAVELO_DEFAULT_PUBLIC_WEB_HOST);
}
QString HostConfig::staticHost() {
    return fromEnvironment("TAVELO_STATIC_HOST", TAVELO_DEFAULT_STATIC_HOST);
}
QString HostConfig::caFile() {
    return qEnvironmentVariable("TAVELO_CA_FILE").trimmed();
}

QUrl HostConfig::apiUrl(const QString& path) {
    return onHost(QStringLiteral("https"), apiHost(), path);
}
QUrl HostConfig::webUrl(const QString& path) {
    return onHost(QStringLiteral("https"), webHost(), path);
}
QUrl HostConfig::helpUrl(const QString& path) {
    return onHost(QStringLiteral("https"), helpHost(), path);
}
QUrl HostConfig::publicWebUrl(const QString& path) {
    return onHost(QStringLiteral("https"), publicWebHost(), path);
}
QUrl HostConfig::staticUrl(const QString& path) {
    return onHost(QStringLiteral("https"), staticHost(), path);
}
QUrl HostConfig::socketUrl(const QString& path) {
    return onHost(QStringLiteral("wss"), apiHost(), path);
}

void HostConfig::loadTls() {
    // The first default configuration loads the back-end; the back-end guards its loading with
    // its own lock, so a caller on another thread meanwhile waits for it.
    (void)QSslConfiguration::defaultConfiguration();
}

QSslConfiguration HostConfig::tlsConfiguration() {
    return tlsConfiguration(caFile());
}

QSslConfiguration HostConfig::tlsConfiguration(const QString& file) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (file.isEmpty())
        return tls;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(file, QSsl::Pem);
    if (extra.isEmpty())
        qCWarning(lcBase)
            << "TAVELO_CA_FILE holds no PEM certificate; only the system's authorities are trusted";
    else
        tls.addCaCertificates(extra);
    return tls;
}
