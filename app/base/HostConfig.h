#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// Where the service lives. Each host is a build-time default that the environment variable of
// the same name overrides (host[:port]); TAVELO_CA_FILE adds one trusted certificate authority.
class HostConfig {
public:
    static QString apiHost();       // TAVELO_API_HOST: API and login socket
    static QString webHost();       // TAVELO_WEB_HOST: help, privacy, default update page
    static QString helpHost();      // TAVELO_HELP_HOST
    static QString publicWebHost(); // TAVELO_PUBLIC_WEB_HOST
    static QString staticHost();    // TAVELO_STATIC_HOST
    static QString caFile();        // TAVELO_CA_FILE, empty when unset
    // What every connection to the service trusts: the system's authorities plus the one in
    // TAVELO_CA_FILE, peers always verified. An unreadable file is logged and ignored.
    static QSslConfiguration tlsConfiguration();
    // The same with the authority of `caFile` (as read from TAVELO_CA_FILE earlier) instead.
    static QSslConfiguration tlsConfiguration(const QString& caFile);
    // Loads the TLS back-end (its plug-in and the TLS library) and the system's defaults, so that
    // the first tlsConfiguration() finds them loaded, or waits for the rest of the load. Any
    // thread may call it; start-up calls it on a worker while the window is made.
    static void loadTls();

    // https://<host><path>
    static QUrl apiUrl(const QString& path);
    static QUrl webUrl(const QString& path);
    static QUrl helpUrl(const QString& path);
    static QUrl publicWebUrl(const QString& path);
    static QUrl staticUrl(const QString& path);
    // wss://<api host><path>
    static QUrl socketUrl(const QString& path);
};
