#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include <QWebSocket>

// The QR-code login sockets at "/wss". Each new socket gets a fresh code (type 0) at once;
// "ping" is answered "pong". What the phone app would do – scan the code as a user (type 1)
// and confirm (type 2 with a session token) – comes from the control API or, with
// auto-login, by itself after a delay.
class LoginSocketHub : public QObject {
    Q_OBJECT
public:
    // Called to make the session token for a confirmed user, and to describe a user in the
    // form the client decodes (null when there is no such user).
    using TokenIssuer = std::function<QString(const QString& userId)>;
    using UserDescriber = std::function<QJsonObject(const QString& userId)>;
    // Told of every text a socket receives, for the request log.
    using MessageObserver = std::function<void(const QString& text)>;

    static constexpr quint64 maxIncomingSize = 64 * 1024;

    LoginSocketHub(TokenIssuer issuer, UserDescriber describer, QObject* parent = nullptr);
    ~LoginSocketHub() override;

    void adopt(QWebSocket* socket);
    void setAutoLogin(int delayMs, const QString& userId);
    void setMessageObserver(MessageObserver observer) { _observer = std::move(observer); }
    void setDefaultUser(const QString& userId) { _defaultUser = userId; }

    // One step of the login script for the socket `id` (0: every open socket).
    // Actions: "code" [content], "scan" [user], "confirm" [user], "send" text, "close", "drop"
    // (the connection cut without a closing handshake).
    bool act(const QJsonObject& command, QString* error);
    QJsonArray toJson() const;
    void closeAll();
    int openCount() const;

private:
    struct Session {
        quint64 id = 0;
        QPointer<QWebSocket> socket;
        QString code;
        QString scannedUser;
        bool confirmed = false;
    };

    Session* _find(quint64 id);
    void _sendCode(Session& session, const QJsonValue& content);
    bool _scan(Session& session, const QString& userId, QString* error);
    bool _confirm(Session& session, const QString& userId, QString* error);
    void _send(Session& session, const QJsonObject& message);
    void _scheduleAutoLogin(quint64 id);

    TokenIssuer _issuer;
    UserDescriber _describer;
    MessageObserver _observer;
    QList<Session> _sessions;
    quint64 _nextId = 1;
    int _autoLoginMs = -1;
    QString _autoLoginUser;
    QString _defaultUser;
};
