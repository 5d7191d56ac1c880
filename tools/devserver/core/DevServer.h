#pragma once

#include <QHash>

#include "Catalogue.h"
#include "ControlApi.h"
#include "DevServerOptions.h"
#include "FaultTable.h"
#include "HttpServer.h"
#include "LargeLists.h"
#include "LoginSocketHub.h"
#include "MediaForge.h"
#include "RequestLog.h"
#include "ServiceApi.h"
#include "TlsIdentity.h"
#include "UserStore.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

// The stand-in music service: API, login socket, web pages, pictures, audio and installers
// on one TLS port, plus the control API for tests.
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(DevServerOptions options, QObject* parent = nullptr);
    ~DevServer() override;

    // Prepares the state folder (certificates, media, accounts) and starts listening.
    bool start(QString* error);

    quint16 port() const;
    int openConnections() const { return _http ? _http->connectionCount() : 0; }
    QString hostPort() const;
    QString caPath() const { return _tls.caPath(); }
    QString adminToken() const { return _adminToken; }
    const DevServerOptions& options() const { return _options; }

    const Catalogue& catalogue() const { return _catalogue; }
    UserStore& users() { return _users; }
    ServiceApi& api() { return *_api; }
    FaultTable& faults() { return _faults; }
    RequestLog& log() { return _log; }
    LargeLists& largeLists() { return _largeLists; }
    LoginSocketHub& login() { return *_login; }
    const MediaForge& media() const { return *_media; }

    void reset();
    QJsonObject describeUser(const QString& userId) const;

private:
    void _route(HttpConnection* connection, const HttpRequest& request);
    void _serve(HttpConnection* connection, const HttpRequest& request, const std::optional<Fault>& fault);
    HttpResponse _answer(const HttpRequest& request, const std::optional<Fault>& fault);
    QString _base(const HttpRequest& request) const;
    // The bytes of a flat picture of that size, made once per size and format.
    QByteArray _picture(const Fault& fault);

    DevServerOptions _options;
    QString _adminToken;
    TlsIdentity _tls;
    Catalogue _catalogue;
    LargeLists _largeLists{_catalogue};
    UserStore _users;
    std::unique_ptr<ServiceApi> _api;
    std::unique_ptr<MediaForge> _media;
    std::unique_ptr<HttpServer> _http;
    LoginSocketHub* _login = nullptr;
    ControlApi _control;
    FaultTable _faults;
    RequestLog _log;
    QHash<QString, QByteArray> _pictures;
    // Big-frame faults taken by accepted upgrades, for their sockets once open.
    QList<Fault> _bigFrames;
};
