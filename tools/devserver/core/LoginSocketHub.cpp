#include "LoginSocketHub.h"

#include "Log.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebSocket>

LoginSocketHub::LoginSocketHub(TokenIssuer issuer, UserDescriber describer, QObject* parent)
    : QObject(parent)
    , _issuer(std::move(issuer))
    , _describer(std::move(describer)) {}

LoginSocketHub::~LoginSocketHub() {
    closeAll();
}

void LoginSocketHub::adopt(QWebSocket* socket) {
    socket->setParent(this);
    // The client sends nothing but "ping": anything large is not one of ours.
    socket->setMaxAllowedIncomingFrameSize(maxIncomingSize);
    socket->setMaxAllowedIncomingMessageSize(maxIncomingSize);
    Session session;
    session.id = _nextId++;
    session.socket = socket;
    _sessions.append(session);
    const quint64 id = session.id;

    connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString& text) {
        if (_observer)
            _observer(text);
        Session* s = _find(id);
        if (s && text == QLatin1String("ping"))
            s->socket->sendTextMessage(QStringLiteral("pong"));
    });
    connect(socket, &QWebSocket::disconnected, this, [this, id] {
        for (qsizetype i = 0; i < _sessions.size(); ++i) {
            if (_sessions[i].id == id) {
                if (_sessions[i].socket)
                    _sessions[i].socket->deleteLater();
                _sessions.removeAt(i);
                break;
            }
        }
    });
    _sendCode(_sessions.last(), QJsonValue(QJsonValue::Undefined));
    if (_autoLoginMs >= 0)
        _scheduleAutoLogin(id);
}

void LoginSocketHub::setAutoLogin(int delayMs, const QString& userId) {
    _autoLoginMs = delayMs;
    _autoLoginUser = userId;
}

void LoginSocketHub::_scheduleAutoLogin(quint64 id) {
    QTimer::singleShot(_autoLoginMs, this, [this, id] {
        Session* s = _find(id);
        QString error;
        if (!s || !_scan(*s, _autoLoginUser, &error))
            return;
        QTimer::singleShot(_autoLoginMs, this, [this, id] {
            QString error;
            if (Session* s = _find(id))
                _confirm(*s, QString(), &error);
        });
    });
}

LoginSocketHub::Session* LoginSocketHub::_find(quint64 id) {
    for (Session& session : _sessions) {
        if (session.id == id && session.socket)
            return &session;
    }
    return nullptr;
}

void LoginSocketHub::_send(Session& session, const QJsonObject& message) {
    if (session.socket)
        session.socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void LoginSocketHub::_sendCode(Session& session, const QJsonValue& content) {
    if (content.isUndefined()) {
        QByteArray raw(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), raw.size() / 4);
        session.code = QStringLiteral("tavelo-login:") + QString::fromLatin1(raw.toHex());
        _send(session, {{QStringLiteral("type"), 0}, {QStringLiteral("content"), session.code}});
        return;
    }
    // A test may send any content, null included, to see how the client copes.
    session.code = content.toString();
    _send(session, {{QStringLiteral("type"), 0}, {QStringLiteral("content"), content}});
}

bool LoginSocketHub::_scan(Session& session, const QString& userId, QString* error) {
    const QString who = userId.isEmpty() ? _defaultUser : userId;
    const QJsonObject user = _describer(who);
    if (user.isEmpty()) {
        *error = QStringLiteral("no user %1").arg(who);
        return false;
    }
    session.scannedUser = who;
    _send(session, {{QStringLiteral("type"), 1}, {QStringLiteral("content"), user}});
    return true;
}

bool LoginSocketHub::_confirm(Session& session, const QString& userId, QString* error) {
    QString who = userId.isEmpty() ? session.scannedUser : userId;
    if (who.isEmpty())
        who = _defaultUser;
    if (_describer(who).isEmpty()) {
        *error = QStringLiteral("no user %1").arg(who);
        return false;
    }
    session.confirmed = true;
    _send(session, {{QStringLiteral("type"), 2}, {QStringLiteral("content"), _issuer(who)}});
    return true;
}

bool LoginSocketHub::act(const QJsonObject& command, QString* error) {
    const QString action = command.value(QStringLiteral("action")).toString();
    const quint64 id = quint64(command.value(QStringLiteral("socket")).toInteger(0));
    const QString user = command.value(QStringLiteral("user")).toString();
    QList<quint64> targets;
    for (const Session& session : std::as_const(_sessions)) {
        if (session.socket && (id == 0 || session.id == id))
            targets.append(session.id);
    }
    if (targets.isEmpty()) {
        *error = id == 0 ? QStringLiteral("no login socket is open")
                         : QStringLiteral("no login socket %1").arg(id);
        return false;
    }
    static const QStringList actions{QStringLiteral("code"),    QStringLiteral("scan"),
                                     QStringLiteral("confirm"), QStringLiteral("send"),
                                     QStringLiteral("close"),   QStringLiteral("drop")};
    if (!actions.contains(action)) {
        *error = QStringLiteral("unknown action \"%1\"").arg(action);
        return false;
    }
    if (action == QLatin1String("send") && !command.value(QStringLiteral("text")).isString()) {
        *error = QStringLiteral("\"send\" needs a \"text\"");
        return false;
    }
    for (quint64 target : targets) {
        Session* s = _find(target);
        if (!s)
            continue;
        if (action == QLatin1String("code")) {
            _sendCode(*s, command.value(QStringLiteral("content")));
        } else if (action == QLatin1String("scan")) {
            if (!_scan(*s, user, error))
                return false;
        } else if (action == QLatin1String("confirm")) {
            if (!_confirm(*s, user, error))
                return false;
        } else if (action == QLatin1String("send")) {
            s->socket->sendTextMessage(command.value(QStringLiteral("text")).toString());
        } else if (action == QLatin1String("drop")) {
            // The connection breaks without a closing handshake, as when a network goes away.
            s->socket->abort();
        } else {
            s->socket->close(QWebSocketProtocol::CloseCodeNormal);
        }
    }
    return true;
}

QJsonArray LoginSocketHub::toJson() const {
    QJsonArray list;
    for (const Session& session : _sessions) {
        if (!session.socket)
            continue;
        list.append(QJsonObject{{QStringLiteral("id"), qint64(session.id)},
                                {QStringLiteral("code"), session.code},
                                {QStringLiteral("scannedUser"), session.scannedUser},
                                {QStringLiteral("confirmed"), session.confirmed}});
    }
    return list;
}

void LoginSocketHub::closeAll() {
    for (Session& session : _sessions) {
        if (session.socket)
            session.socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

int LoginSocketHub::openCount() const {
    int count = 0;
    for (const Session& session : _sessions)
        count += session.socket ? 1 : 0;
    return count;
}
