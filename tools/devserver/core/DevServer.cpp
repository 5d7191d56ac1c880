#include "DevServer.h"

#include <QJsonArray>

#include "CatalogueBuilder.h"
#include "HostileBodies.h"
#include "JsonForms.h"
#include "Log.h"
#include "WebPages.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

DevServer::DevServer(DevServerOptions options, QObject* parent)
    : QObject(parent)
    , _options(std::move(options))
    , _control(*this) {
    _adminToken = _options.adminToken;
    if (_adminToken.isEmpty()) {
        QByteArray raw(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), raw.size() / 4);
        _adminToken = QString::fromLatin1(raw.toHex());
    }
}

DevServer::~DevServer() = default;

bool DevServer::start(QString* error) {
    QDir state(_options.stateFolder);
    if (_options.stateFolder.isEmpty() || !state.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot create the state folder \"%1\"").arg(_options.stateFolder);
        return false;
    }
    _options.stateFolder = state.absolutePath();
    if (!_tls.loadOrCreate(_options.stateFolder, error))
        return false;

    _catalogue = CatalogueBuilder::build(_options.quickTunes);
    _media = std::make_unique<MediaForge>(_catalogue, _options.stateFolder);
    if (!_media->prepare(error))
        return false;

    _users = UserStore(state.absoluteFilePath(QStringLiteral("accounts.json")));
    _users.load();
    _api = std::make_unique<ServiceApi>(_catalogue, _users);
    _api->version = _options.version;
    _api->seedDemoAccounts();

    _login = new LoginSocketHub([this](const QString& userId) { return _users.issueToken(userId); },
                                [this](const QString& userId) { return describeUser(userId); }, this);
    _login->setDefaultUser(_catalogue.users.first().id);
    if (_options.autoLoginMs >= 0)
        _login->setAutoLogin(_options.autoLoginMs, _options.autoLoginUser);
    _login->setMessageObserver([this](const QString& text) {
        _log.append(QStringLiteral("WS"), QStringLiteral("/wss"), QStringLiteral("/wss"), text.toUtf8(), 0);
    });

    _http = std::make_unique<HttpServer>(
        _tls.serverConfiguration(),
        [this](HttpConnection* connection, const HttpRequest& request) { _route(connection, request); },
        this);
    connect(_http.get(), &HttpServer::webSocketOpened, _login, &LoginSocketHub::adopt);
    // After the hub's code: the huge message a big-frame fault asked for.
    connect(_http.get(), &HttpServer::webSocketOpened, this, [this](QWebSocket* socket) {
        if (!_bigFrames.isEmpty())
            HostileBodies::sendBigFrame(socket, _bigFrames.takeFirst());
    });
    // A fault set for the socket's path refuses the upgrade: the request then meets the fault
    // like any other request. Only a big frame is sent over an accepted socket. Accepted
    // upgrades are logged here, as the request log's only trace of them.
    _http->setUpgradeFilter([this](const HttpRequest& request) {
        if (const Fault* fault = _faults.peek(request.path)) {
            if (fault->kind != Fault::Kind::BigFrame)
                return false;
            _bigFrames.append(*_faults.take(request.path));
        }
        _log.append(QString::fromLatin1(request.method), request.path, QString::fromLatin1(request.target),
                    {}, 0);
        return true;
    });
    if (!_http->listen(_options.address, _options.port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(_options.address.toString())
                     .arg(_options.port)
                     .arg(_http->errorString());
        return false;
    }
    return true;
}

quint16 DevServer::port() const {
    return _http ? _http->port() : 0;
}

QString DevServer::hostPort() const {
    const QString host = _options.address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(_options.address.toString())
                             : _options.address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port());
}

void DevServer::reset() {
    _faults.clear();
    _log.clear();
    _api->version = _options.version;
    _api->hiddenHomeTypes.clear();
    _largeLists.clear();
    _users.reset();
    _api->seedDemoAccounts();
    _users.save();
}

QJsonObject DevServer::describeUser(const QString& userId) const {
    const CatalogueUser* user = _catalogue.user(userId);
    if (!user)
        return {};
    const UserStore::Account* account = _users.findAccount(userId);
    return JsonForms::user(*user, account ? int(account->likes.size()) : 0,
                           QStringLiteral("https://") + hostPort());
}

QString DevServer::_base(const HttpRequest& request) const {
    // Addresses in replies point back the way the client came in; a Host header that is not
    // a plain host[:port] is not copied into them.
    static const QRegularExpression plainHost(
        QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("Host"));
    if (plainHost.match(host).hasMatch())
        return QStringLiteral("https://") + host;
    return QStringLiteral("https://") + hostPort();
}

void DevServer::_route(HttpConnection* connection, const HttpRequest& request) {
    if (ControlApi::isControlPath(request.path)) {
        connection->respond(_control.handle(request, connection->isLoopbackPeer()));
        return;
    }
    _log.append(QString::fromLatin1(request.method), request.path, QString::fromLatin1(request.target),
                request.body, connection->id(), request.header("Range"));
    const std::optional<Fault> fault = _faults.take(request.path);
    // Taken and never answered: the connection stays open and silent until the client goes.
    if (fault && fault->kind == Fault::Kind::Silent)
        return;
    if (fault && fault->delayMs > 0) {
        QPointer<HttpConnection> guard(connection);
        QTimer::singleShot(fault->delayMs, this, [this, guard, request, fault] {
            if (guard)
                _serve(guard, request, fault);
        });
        return;
    }
    _serve(connection, request, fault);
}

void DevServer::_serve(HttpConnection* connection, const HttpRequest& request,
                       const std::optional<Fault>& fault) {
    HttpResponse response = _answer(request, fault);
    if (fault && fault->kind == Fault::Kind::Trickle) {
        response.trickleBytes = fault->chunkBytes;
        response.trickleIntervalMs = fault->intervalMs;
    }
    connection->respond(std::move(response));
}

QByteArray DevServer::_picture(const Fault& fault) {
    const QString key = QStringLiteral("%1x%2.%3").arg(fault.width).arg(fault.height).arg(fault.format);
    auto found = _pictures.constFind(key);
    if (found != _pictures.cend())
        return *found;
    // Two flat halves: a few kilobytes to send, width x height x 4 bytes once decoded.
    QImage image(fault.width, fault.height, QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&image);
    painter.fillRect(QRect(0, fault.height / 2, fault.width, fault.height - fault.height / 2),
                     QColor(0xe8, 0xb0, 0x4c));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, fault.format == QLatin1String("png") ? "PNG" : "JPEG", 80);
    _pictures.insert(key, bytes);
    return bytes;
}

HttpResponse DevServer::_answer(const HttpRequest& request, const std::optional<Fault>& fault) {
    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::Drop:
            return HttpResponse::dropped();
        case Fault::Kind::Status: {
            HttpResponse response = HttpResponse::text(
                fault->status, QString::fromLatin1(HttpResponse::reasonPhrase(fault->status)));
            return response;
        }
        case Fault::Kind::Empty:
            return HttpResponse::jsonText(QByteArray());
        case Fault::Kind::Malformed:
            return HttpResponse::jsonText(R"({"errorCode":"0","list":[{"id":)");
        case Fault::Kind::ErrorCode: {
            QJsonObject reply{{QStringLiteral("errorCode"), fault->errorCode}};
            if (fault->msg)
                reply.insert(QStringLiteral("msg"), *fault->msg);
            return HttpResponse::json(QJsonDocument(reply));
        }
        case Fault::Kind::Redirect: {
            HttpResponse response = HttpResponse::text(
                fault->status, QString::fromLatin1(HttpResponse::reasonPhrase(fault->status)));
            response.setHeader("Location", fault->location.toUtf8());
            return response;
        }
        case Fault::Kind::Picture: {
            HttpResponse response;
            if (fault->format == QLatin1String("svg")) {
                response.body = HostileBodies::svg(*fault);
                response.contentType = "image/svg+xml";
                response.setHeader("Cache-Control", "max-age=3600");
                return response;
            }
            response.body = _picture(*fault);
            response.contentType = fault->format == QLatin1String("png") ? "image/png" : "image/jpeg";
            response.setHeader("Cache-Control", "max-age=3600");
            return response;
        }
        case Fault::Kind::Endless:
            return HostileBodies::endless(*fault);
        case Fault::Kind::Gzip: {
            // The answer the request would have had, gzipped; a file's answer is the padding alone.
            const HttpResponse plain = _answer(request, std::nullopt);
            if (!plain.filePath.isEmpty() || plain.stream)
                return HostileBodies::gzip(QByteArray(), plain.contentType, *fault);
            HttpResponse response = HostileBodies::gzip(plain.body, plain.contentType, *fault);
            response.status = plain.status;
            return response;
        }
        case Fault::Kind::BigFrame:
        case Fault::Kind::Silent:
        case Fault::Kind::Delay:
        case Fault::Kind::Trickle:
        case Fault::Kind::Mistyped:
        case Fault::Kind::LogoutMute:
        case Fault::Kind::EmptyList:
            break;
        }
    }

    const QString base = _base(request);
    if (ServiceApi::isOperation(request.path)) {
        if (request.method != "POST") {
            HttpResponse response = HttpResponse::text(405, QStringLiteral("operations are POST requests"));
            response.setHeader("Allow", "POST");
            return response;
        }
        QJsonObject reply = _api->handle(request.path, _largeLists.request(request.path, request.body), base);
        _largeLists.enlarge(request.path, request.body, reply, base);
        if (fault && fault->kind == Fault::Kind::Mistyped)
            reply = fault->spoil(reply);
        if (fault && fault->kind == Fault::Kind::LogoutMute)
            reply.insert(QStringLiteral("logout_mute"), 1);
        // A list page with nothing in it: the operation succeeds with an empty "list".
        if (fault && fault->kind == Fault::Kind::EmptyList && reply.contains(QStringLiteral("list")))
            reply.insert(QStringLiteral("list"), QJsonArray());
        return HttpResponse::json(QJsonDocument(reply));
    }

    // A POST anywhere else is an operation this service does not have (paths are matched
    // with their case, as the real service does).
    if (request.method == "POST")
        return HttpResponse::text(404, QStringLiteral("no such operation: %1").arg(request.path));
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse response = HttpResponse::text(405, QStringLiteral("only GET and HEAD here"));
        response.setHeader("Allow", "GET, HEAD");
        return response;
    }
    const auto asset = _media->assets().constFind(request.path);
    if (asset != _media->assets().cend()) {
        HttpResponse response = HttpResponse::file(_media->absolute(asset->file), asset->contentType);
        response.range = request.header("Range");
        response.setHeader("Cache-Control", "max-age=3600");
        return response;
    }
    if (auto page = WebPages::page(request.path, request.query, base))
        return HttpResponse::html(*page);
    return HttpResponse::text(404, QStringLiteral("not found"));
}
