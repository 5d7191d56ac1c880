#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstance, "tavelo.host.instance")

namespace {

const QString objectPath = QStringLiteral("/com/corvane/Tavelo/Instance");
const QString interfaceName = QStringLiteral("com.corvane.Tavelo.Instance");
const QByteArray activateLine = QByteArrayLiteral("activate\n");

// Two profiles may run side by side; the names are keyed by the profile's folder.
QString profileKey(const QString& folder) {
    const QByteArray canonical = QFileInfo(folder).absoluteFilePath().toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(QString profileFolder, QString runtimeFolder, QObject* parent)
    : QObject(parent)
    , _profileFolder(std::move(profileFolder)) {
    const QString key = profileKey(_profileFolder);
    // A bus name element must not begin with a digit.
    _busName = QStringLiteral("com.corvane.Tavelo.p") + key;
    _socketPath = QDir(runtimeFolder).filePath(QStringLiteral("tavelo-") + key + QStringLiteral(".socket"));
}

SingleInstance::~SingleInstance() {
    if (_busRegistered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            bus.unregisterObject(objectPath);
            bus.unregisterService(_busName);
        }
    }
    if (_server)
        _server->close();
}

SingleInstance::Role SingleInstance::claim(int timeoutMs) {
    QDir().mkpath(_profileFolder);
    _lock = std::make_unique<QLockFile>(QDir(_profileFolder).filePath(QStringLiteral("instance.lock")));
    // A lock left by a program that died is taken over (QLockFile checks the process).
    _lock->setStaleLockTime(0);
    if (_lock->tryLock(0)) {
        _listen();
        return Role::first;
    }
    if (_lock->error() != QLockFile::LockFailedError) {
        // The folder cannot hold a lock (read-only, missing): nothing tells whether another
        // program runs, and refusing to start would leave the user with nothing.
        qCWarning(lcInstance) << "cannot take the profile's lock; starting without it";
        _lock.reset();
        return Role::first;
    }
    if (_askFirst(timeoutMs)) {
        qCInfo(lcInstance) << "already running on this profile: asked it to come to the front";
        return Role::second;
    }
    // The lock is held but nobody answers: the holder is still starting or hangs. Either way a
    // second writer of the same profile must not start.
    qCWarning(lcInstance) << "another program holds this profile but did not answer; leaving it alone";
    return Role::second;
}

void SingleInstance::Activate() {
    qCInfo(lcInstance) << "a second start asked this window to come to the front";
    emit activationRequested();
}

bool SingleInstance::_listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() &&
        bus.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportScriptableSlots)) {
        if (bus.interface()
                ->registerService(_busName, QDBusConnectionInterface::DontQueueService,
                                  QDBusConnectionInterface::DontAllowReplacement)
                .value() == QDBusConnectionInterface::ServiceRegistered) {
            _busRegistered = true;
        } else {
            bus.unregisterObject(objectPath);
        }
    }
    // The socket is made in any case, for a later start that has no bus of its own.
    _server = std::make_unique<QLocalServer>();
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: whatever socket file is there was left by a program that died.
    QLocalServer::removeServer(_socketPath);
    if (!_server->listen(_socketPath)) {
        qCWarning(lcInstance) << "cannot listen for later starts:" << _server->errorString();
        _server.reset();
        return _busRegistered;
    }
    connect(_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one known request is read; anything else is dropped unread.
                if (socket->bytesAvailable() >= activateLine.size() &&
                    socket->read(activateLine.size()) == activateLine)
                    Activate();
                socket->disconnectFromServer();
            });
        }
    });
    qCInfo(lcInstance) << "first program on this profile";
    return true;
}

bool SingleInstance::_askFirst(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The holder may be between taking the lock and listening: ask again for a moment.
    do {
        if (QDBusConnection::sessionBus().isConnected() && _askOverBus(timeoutMs))
            return true;
        if (_askOverSocket(int(std::max<qint64>(100, timeoutMs - clock.elapsed()))))
            return true;
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

bool SingleInstance::_askOverBus(int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.interface()->isServiceRegistered(_busName).value())
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(_busName, objectPath, interfaceName, QStringLiteral("Activate"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool SingleInstance::_askOverSocket(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(activateLine);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}
