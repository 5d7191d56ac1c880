#include "ControlApi.h"

#include "DevServer.h"
#include "MenkNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

HttpResponse ok(QJsonObject object = {}) {
    object.insert(QStringLiteral("ok"), true);
    return HttpResponse::json(QJsonDocument(object));
}

HttpResponse fail(int status, const QString& message) {
    return HttpResponse::json(
        QJsonDocument(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}}),
        status);
}

bool sameText(const QByteArray& a, const QByteArray& b) {
    // Constant time for equal lengths: the token is a secret.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool readObject(const HttpRequest& request, QJsonObject* object, HttpResponse* failure) {
    if (request.body.trimmed().isEmpty()) {
        *object = {};
        return true;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    if (!doc.isObject()) {
        *failure = fail(400, QStringLiteral("the body must be one JSON object"));
        return false;
    }
    *object = doc.object();
    return true;
}

} // namespace

ControlApi::ControlApi(DevServer& server)
    : _server(server) {}

bool ControlApi::isControlPath(const QString& path) {
    return path.startsWith(QLatin1String(prefix)) || path == QLatin1String(prefix).chopped(1);
}

HttpResponse ControlApi::handle(const HttpRequest& request, bool loopbackPeer) {
    if (!loopbackPeer)
        return fail(403, QStringLiteral("the control API answers loopback peers only"));
    const QByteArray expected = "Bearer " + _server.adminToken().toLatin1();
    if (!sameText(request.header("Authorization"), expected))
        return fail(401, QStringLiteral("admin token missing or wrong"));
    const QString name = request.path.mid(qsizetype(strlen(prefix)));
    return _dispatch(name, request);
}

HttpResponse ControlApi::_dispatch(const QString& name, const HttpRequest& request) {
    const QByteArray& method = request.method;
    QJsonObject body;
    HttpResponse failure;
    if (method == "POST" && !readObject(request, &body, &failure))
        return failure;

    if (name == QLatin1String("status") && method == "GET") {
        const Catalogue& c = _server.catalogue();
        QJsonArray users;
        for (const CatalogueUser& user : c.users)
            users.append(_server.describeUser(user.id));
        return ok({{QStringLiteral("hostPort"), _server.hostPort()},
                   {QStringLiteral("ca"), _server.caPath()},
                   {QStringLiteral("menk"), MenkNames::converterAvailable()},
                   {QStringLiteral("operations"), QJsonArray::fromStringList(ServiceApi::operationPaths())},
                   {QStringLiteral("users"), users},
                   {QStringLiteral("singers"), c.singers.size()},
                   {QStringLiteral("albums"), c.albums.size()},
                   {QStringLiteral("songs"), c.songs.size()},
                   {QStringLiteral("tunes"), c.tunes.size()},
                   {QStringLiteral("vipOnlySong"), c.vipOnlySongId},
                   {QStringLiteral("pathlessSong"), c.pathlessSongId},
                   {QStringLiteral("loginSockets"), _server.login().openCount()}});
    }
    if (name == QLatin1String("log")) {
        if (method == "GET") {
            const qint64 since = request.query.queryItemValue(QStringLiteral("since")).toLongLong();
            return ok({{QStringLiteral("requests"), _server.log().toJson(since)},
                       {QStringLiteral("last"), _server.log().lastSeq()}});
        }
        if (method == "DELETE") {
            _server.log().clear();
            return ok();
        }
    }
    if (name == QLatin1String("faults")) {
        if (method == "GET")
            return ok({{QStringLiteral("faults"), _server.faults().toJson()}});
        if (method == "DELETE") {
            _server.faults().clear();
            return ok();
        }
        if (method == "POST") {
            Fault fault;
            QString error;
            if (!Fault::fromJson(body, &fault, &error))
                return fail(400, error);
            _server.faults().add(fault);
            return ok({{QStringLiteral("fault"), fault.toJson()}});
        }
    }
    if (name == QLatin1String("login")) {
        if (method == "GET")
            return ok({{QStringLiteral("sockets"), _server.login().toJson()}});
        if (method == "POST") {
            QString error;
            if (!_server.login().act(body, &error))
                return fail(409, error);
            return ok({{QStringLiteral("sockets"), _server.login().toJson()}});
        }
    }
    if (name == QLatin1String("version")) {
        if (method == "GET")
            return ok({{QStringLiteral("version"), _server.api().version.toJson()}});
        if (method == "POST") {
            VersionAnswer answer;
            QString error;
            if (!VersionAnswer::fromJson(body, &answer, &error))
                return fail(400, error);
            _server.api().version = answer;
            return ok({{QStringLiteral("version"), answer.toJson()}});
        }
    }
    if (name == QLatin1String("home")) {
        const auto hidden = [this] {
            QJsonArray types;
            for (const int type : _server.api().hiddenHomeTypes)
                types.append(type);
            return ok({{QStringLiteral("hiddenTypes"), types}});
        };
        if (method == "GET")
            return hidden();
        if (method == "POST") {
            const QJsonValue types = body.value(QStringLiteral("hiddenTypes"));
            if (!types.isArray())
                return fail(400, QStringLiteral("hiddenTypes must be a list of module types"));
            QSet<int> set;
            for (const QJsonValue& type : types.toArray()) {
                if (!type.isDouble())
                    return fail(400, QStringLiteral("hiddenTypes must be a list of module types"));
                set.insert(type.toInt());
            }
            _server.api().hiddenHomeTypes = set;
            return hidden();
        }
    }
    if (name == QLatin1String("catalogue")) {
        const LargeLists::ControlAnswer answer = _server.largeLists().control(method, body);
        return answer.error.isEmpty() ? ok(answer.answer) : fail(answer.status, answer.error);
    }
    if (name == QLatin1String("reset") && method == "POST") {
        _server.reset();
        return ok();
    }
    if (name == QLatin1String("session") && method == "POST") {
        // Signs a demo user in without the phone: the token a confirmed scan would give.
        const QString user =
            body.value(QStringLiteral("user")).toString(_server.catalogue().users.first().id);
        const QJsonObject described = _server.describeUser(user);
        if (described.isEmpty())
            return fail(404, QStringLiteral("no user %1").arg(user));
        return ok({{QStringLiteral("token"), _server.users().issueToken(user)},
                   {QStringLiteral("user"), described}});
    }
    if (name == QLatin1String("accounts") && method == "GET")
        return ok({{QStringLiteral("accounts"), _server.users().toJson().value(QStringLiteral("accounts"))}});
    return fail(404, QStringLiteral("no control %1 %2").arg(QString::fromLatin1(method), name));
}
