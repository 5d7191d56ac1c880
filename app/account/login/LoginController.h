#pragma once

#include "api/bo/UserBo.h"
#include "shell/BaseController.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class QWebSocket;

// The QR-code sign-in: owns the login socket while the sign-in dialog is open, keeps it alive
// with a heartbeat, turns the service's messages into what the dialog draws and, once the phone
// app has confirmed, hands the session over and asks for the dialog to close.
//
// The page value is a text: the data of the QR code (step 0) or, once the code has been
// scanned, the scanning user's avatar address (step 1).
//
// The service is not trusted with more than the exchange needs: a frame or message larger than
// any of the three messages could be ends the socket (the error view), so does a socket that
// has not brought the first message within the opening deadline, and a user or token out of
// shape is dropped before anything stores it (LoginFields).
class LoginController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the sign-in dialog's door")
    Q_PROPERTY(QString value READ value NOTIFY pageStateChanged)
    Q_PROPERTY(int step READ step NOTIFY pageStateChanged)
    Q_PROPERTY(bool agreed READ agreed WRITE setAgreed NOTIFY agreedChanged)

public:
    static constexpr std::chrono::milliseconds defaultHeartbeat = std::chrono::seconds(50);
    // From opening the socket (TLS and the upgrade included) to the first message.
    static constexpr std::chrono::milliseconds defaultOpeningDeadline = std::chrono::seconds(15);
    // The largest frame and message taken: a code, a user or a token is a few hundred bytes.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

    explicit LoginController(QUrl address, std::chrono::milliseconds heartbeat = defaultHeartbeat,
                             QObject* parent = nullptr);
    LoginController(QUrl address, std::chrono::milliseconds heartbeat,
                    std::chrono::milliseconds openingDeadline, QObject* parent = nullptr);
    ~LoginController() override;

    QString value() const { return _value; }
    int step() const { return _step; }
    const std::optional<UserBo>& scannedUser() const { return _scannedUser; }
    bool agreed() const { return _agreed; }
    void setAgreed(bool agreed);

    // Opens the socket (closing the one before) and starts the heartbeat.
    void onInit();
    // (Re)opens the socket; the error view's refresh button calls it.
    Q_INVOKABLE void connect();
    // Stops the heartbeat and closes the socket.
    void onClose() override;

    // Whether a socket is open (or opening), and whether the heartbeat is running.
    bool hasChannel() const { return _channel != nullptr; }
    bool heartbeatActive() const { return _pingTimer && _pingTimer->isActive(); }

    // The dialog's links: the two agreements on the help site, the scan-help page, the public
    // web site, and the note for phones whose app is too old to scan.
    Q_INVOKABLE void openUserAgreement();
    Q_INVOKABLE void openMemberAgreement();
    Q_INVOKABLE void openScanHelp();
    Q_INVOKABLE void openInstallHelp();
    Q_INVOKABLE void showScanLossHelp();

    // One text from the service; public so that the message rules can be driven directly.
    void _onMessage(const QString& text);

signals:
    void agreedChanged();
    // The service confirmed the sign-in: the session is stored, the dialog should close.
    void signedIn();
    // The dialog should close without a sign-in (the user went to the scan-help page).
    void dismissed();

private:
    void _setPageState(QString value, Status status);
    void _dropChannel();
    void _onChannelLost(const QString& why);
    void _ping();
    void _stopOpening();

    QUrl _address;
    std::chrono::milliseconds _heartbeat;
    std::chrono::milliseconds _openingDeadline;
    QString _value;
    int _step = 0;
    std::optional<UserBo> _scannedUser;
    bool _agreed = false;
    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> _channel;
    std::unique_ptr<QTimer> _pingTimer;
    // Runs from opening the socket until its first message.
    std::unique_ptr<QTimer> _openingTimer;
};
