#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

// The server's certificate and the private CA that issued it, one pair per state folder.
// The CA's own key is thrown away right after signing: the CA file that clients are told to
// trust can vouch for this one server certificate and never for anything else.
class TlsIdentity {
public:
    // Loads the identity from `folder`, or makes a new one when it is missing, unreadable or
    // about to expire. Returns false with `error` set when neither works.
    bool loadOrCreate(const QString& folder, QString* error);

    QString caPath() const { return _caPath; }
    QSslConfiguration serverConfiguration() const;
    QSslCertificate certificate() const { return _certificate; }
    QSslCertificate caCertificate() const { return _ca; }

private:
    bool _load(QString* error);
    bool _create(QString* error);

    QString _caPath;
    QString _certPath;
    QString _keyPath;
    QSslCertificate _ca;
    QSslCertificate _certificate;
    QSslKey _key;
};
