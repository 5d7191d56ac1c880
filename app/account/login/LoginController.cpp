#include "account/login/LoginController.h"

#include "account/UserUtil.h"
#include "account/login/LoginFields.h"
#include "api/ApiErrors.h"
#include "api/bo/LoginTcpBo.h"
#include "base/HostConfig.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "base/UrlUtil.h"
#include "shell/TaveloPage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcLogin, "tavelo.login")

namespace {

void disposeSocket(QWebSocket* socket) {
    if (!socket)
        return;
    // Nothing of this socket may reach the controller any more, not even its own close.
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

// What a message of `type` carries, or nothing when its content breaks the type's form.
enum class Kind { code, scanned, token, other };

Kind kindOf(qint64 type) {
    switch (type) {
    case 0:
        return Kind::code;
    case 1:
        return Kind::scanned;
    case 2:
        return Kind::token;
    default:
        return Kind::other;
    }
}

} // namespace

LoginController::LoginController(QUrl address, std::chrono::milliseconds heartbeat, QObject* parent)
    : LoginController(std::move(address), heartbeat, defaultOpeningDeadline, parent) {}

LoginController::LoginController(QUrl address, std::chrono::milliseconds heartbeat,
                                 std::chrono::milliseconds openingDeadline, QObject* parent)
    : BaseController(parent)
    , _address(std::move(address))
    , _heartbeat(heartbeat)
    , _openingDeadline(openingDeadline)
    , _channel(nullptr, disposeSocket) {}

LoginController::~LoginController() {
    onClose();
}

void LoginController::setAgreed(bool agreed) {
    if (agreed == _agreed)
        return;
    _agreed = agreed;
    emit agreedChanged();
}

void LoginController::onInit() {
    connect();
    BaseController::onInit();
}

void LoginController::connect() {
    if (_pingTimer && _pingTimer->isActive())
        _pingTimer->stop();
    _pingTimer.reset();
    _stopOpening();
    _channel.reset();
    _setPageState(QString(), Status::Loading);

    _channel.reset(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest));
    QWebSocket* socket = _channel.get();
    // Larger than that is not one of the service's messages; the socket closes on it (1009)
    // before the rest is read.
    socket->setMaxAllowedIncomingFrameSize(quint64(maxMessageBytes));
    socket->setMaxAllowedIncomingMessageSize(quint64(maxMessageBytes));
    // The same trust as every other connection to the service: the system's authorities plus
    // the configured one, peers always verified.
    socket->setSslConfiguration(HostConfig::tlsConfiguration());
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &LoginController::_onMessage);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         if (socket == _channel.get())
                             _onChannelLost(socket->errorString());
                     });
    QObject::connect(socket, &QWebSocket::sslErrors, this, [this, socket](const QList<QSslError>& errors) {
        if (socket == _channel.get() && !errors.isEmpty())
            qCWarning(lcLogin) << "the login socket's certificate is not trusted:"
                               << errors.first().errorString();
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == _channel.get())
            _onChannelLost(
                QStringLiteral("closed (%1 %2)").arg(socket->closeCode()).arg(socket->closeReason()));
    });
    socket->open(_address);

    _openingTimer = std::make_unique<QTimer>();
    _openingTimer->setSingleShot(true);
    _openingTimer->setInterval(_openingDeadline);
    QObject::connect(_openingTimer.get(), &QTimer::timeout, this, [this] {
        _onChannelLost(QStringLiteral("nothing came within %1 ms of opening").arg(_openingDeadline.count()));
    });
    _openingTimer->start();

    _pingTimer = std::make_unique<QTimer>();
    _pingTimer->setInterval(_heartbeat);
    _pingTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(_pingTimer.get(), &QTimer::timeout, this, &LoginController::_ping);
    _pingTimer->start();
}

void LoginController::onClose() {
    if (_pingTimer && _pingTimer->isActive())
        _pingTimer->stop();
    _pingTimer.reset();
    _stopOpening();
    _channel.reset();
    BaseController::onClose();
}

void LoginController::_ping() {
    // The heartbeat outlives a lost socket; it only speaks while there is one.
    if (_channel)
        _channel->sendTextMessage(QStringLiteral("ping"));
}

void LoginController::_dropChannel() {
    _channel.reset();
}

void LoginController::_stopOpening() {
    if (_openingTimer)
        _openingTimer->stop();
}

void LoginController::_onChannelLost(const QString& why) {
    qCInfo(lcLogin).noquote() << "the login socket ended:" << why;
    _stopOpening();
    // Released at the next turn: this runs inside one of the socket's own signals.
    _dropChannel();
    _setPageState(QString(), Status::Error);
}

void LoginController::_setPageState(QString value, Status status) {
    if (status != Status::Loading)
        _stopOpening();
    _value = std::move(value);
    setPageState(status);
}

void LoginController::_onMessage(const QString& text) {
    if (text == QLatin1String("pong"))
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcLogin) << "a login message that is not a JSON object was dropped";
        return;
    }
    LoginTcpBo message;
    try {
        message = LoginTcpBo::fromJson(document.object());
    } catch (const JsonDecodeError& error) {
        qCWarning(lcLogin).noquote() << "a login message was dropped:" << error.message();
        return;
    }

    QString value = _value;
    switch (kindOf(message.type)) {
    case Kind::code:
        if (!message.content.isString() && !message.content.isNull()) {
            qCWarning(lcLogin) << "a login code that is not a text was dropped";
            return;
        }
        _step = 0;
        value = message.content.toString();
        break;
    case Kind::scanned: {
        if (!message.content.isObject()) {
            qCWarning(lcLogin) << "a scan without a user was dropped";
            return;
        }
        UserBo user;
        try {
            user = UserBo::fromJson(message.content.toObject());
        } catch (const JsonDecodeError& error) {
            qCWarning(lcLogin).noquote() << "a scan with a broken user was dropped:" << error.message();
            return;
        }
        if (const std::optional<QString> fault = LoginFields::userFault(user)) {
            qCWarning(lcLogin).noquote() << "a scan with a user out of shape was dropped:" << *fault;
            return;
        }
        _scannedUser = std::move(user);
        _step = 1;
        value = _scannedUser->photos;
        break;
    }
    case Kind::token: {
        if (!message.content.isString()) {
            qCWarning(lcLogin) << "a sign-in confirmation without a token was dropped";
            return;
        }
        if (const std::optional<QString> fault = LoginFields::tokenFault(message.content.toString())) {
            qCWarning(lcLogin).noquote()
                << "a sign-in confirmation with a token out of shape was dropped:" << *fault;
            return;
        }
        const QString id = _scannedUser ? _scannedUser->id : QString();
        const QString cover = _scannedUser ? _scannedUser->photos : QString();
        _setPageState(value, Status::Content);
        UserUtil::login(id, cover, message.content.toString());
        emit signedIn();
        return;
    }
    case Kind::other:
        break;
    }
    _setPageState(std::move(value), Status::Content);
}

void LoginController::openUserAgreement() {
    UrlUtil::openWeb(HostConfig::helpUrl(QStringLiteral("/help/user")));
}

void LoginController::openMemberAgreement() {
    UrlUtil::openWeb(HostConfig::helpUrl(QStringLiteral("/help/memberagreement_cn")));
}

void LoginController::openScanHelp() {
    // The help page is drawn under the dialogs: the dialog steps aside for it.
    emit dismissed();
    TaveloPage::scanHelp.to();
}

void LoginController::openInstallHelp() {
    UrlUtil::openWeb(HostConfig::publicWebUrl(QStringLiteral("/")));
}

void LoginController::showScanLossHelp() {
    MongolDialogOptions options;
    options.onConfirm = [] { GetUtil::back(); };
    options.textConfirm = Strings::tr(QStringLiteral("know"));
    GetUtil::defaultMongolDialog(Strings::tr(QStringLiteral("scan_version_help")), std::move(options));
}
