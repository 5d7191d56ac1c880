#pragma once

// Talks to the media player on the test's private session bus from a second connection, so that
// every call really goes over the bus (and its reply comes back while the test's event loop runs).

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QVariantMap>

namespace mpristest {

inline const QString service = QStringLiteral("org.mpris.MediaPlayer2.tavelo");
inline const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString root = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

inline QDBusConnection& reader() {
    static QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mpris-reader"));
    return connection;
}

inline QDBusMessage call(const QDBusMessage& message) {
    QDBusPendingCallWatcher watcher(reader().asyncCall(message, 5000));
    QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
    if (!watcher.isFinished())
        done.wait(5000);
    return watcher.reply();
}

inline QDBusMessage callMethod(const QString& interface, const QString& method,
                               const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return call(message);
}

inline QVariant busProperty(const QString& interface, const QString& name) {
    const QDBusMessage reply = callMethod(properties, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

inline QDBusMessage setBusProperty(const QString& interface, const QString& name, const QVariant& value) {
    return callMethod(properties, QStringLiteral("Set"),
                      {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

inline QVariantMap metadata() {
    return qdbus_cast<QVariantMap>(busProperty(player, QStringLiteral("Metadata")).value<QDBusArgument>());
}

} // namespace mpristest
