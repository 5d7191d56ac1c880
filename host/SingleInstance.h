#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per profile. The first start holds a lock in the profile's data folder
// and listens for later starts; a later start on the same profile asks the first to come to
// the front and then leaves without touching anything else of the profile. The request travels
// over the session bus where there is one, over a local socket otherwise.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.corvane.Tavelo.Instance")

public:
    enum class Role {
        first,  // this process owns the profile
        second, // another process owns it and was asked to come forward
    };

    // `profileFolder`: the folder whose programs must not run twice (the application's data
    // folder); `runtimeFolder`: where the local socket is made.
    SingleInstance(QString profileFolder, QString runtimeFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the profile. Waits at most `timeoutMs` for a running first instance to answer.
    Role claim(int timeoutMs = 3000);

    // The names the first instance answers on (for tests and logs).
    QString busName() const { return _busName; }
    QString socketPath() const { return _socketPath; }

public slots:
    // Called by a later start (over the bus); scriptable so the bus exports it.
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();

private:
    bool _listen();
    bool _askFirst(int timeoutMs);
    bool _askOverBus(int timeoutMs);
    bool _askOverSocket(int timeoutMs);

    QString _profileFolder;
    QString _busName;
    QString _socketPath;
    std::unique_ptr<QLockFile> _lock;
    std::unique_ptr<QLocalServer> _server;
    bool _busRegistered = false;
};
