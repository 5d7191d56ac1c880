#include "TlsIdentity.h"

#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSslSocket>
#include <memory>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Lets std::unique_ptr release OpenSSL objects with their own free functions, so each early return
// in the helpers below frees what was allocated.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

constexpr int validDays = 825;
// 7 * 24 * 3600 = 604800 seconds; _load rejects an identity that expires within this margin, so it
// is replaced before it runs out.
constexpr qint64 renewBeforeSecs = 7 * 24 * 3600;

// Generates an elliptic curve key on the P-256 curve; an empty pointer means generation failed.
PKey makeKey() {
    return PKey(EVP_EC_gen("P-256"));
}

// Builds one X.509 v3 extension from OpenSSL's text syntax and appends it at the end (index -1).
// The context names both issuer and subject so that values such as "hash" and "keyid:always" are
// derived from the right keys. X509_add_ext stores a copy, so the built extension is freed either
// way.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

Cert makeCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    Cert cert(X509_new());
    if (!cert)
        return {};
    // The value 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the random 128-bit serial a positive ASN.1 integer.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from one hour ago, so a client whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(validDays) * 24 * 3600);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tavelo devserver"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    bool ok = addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        ok = ok && addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok &&
             addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        ok = ok && addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        ok = ok && addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0)
        return {};
    return cert;
}

// Goes through a memory BIO; the QByteArray copies the bytes before the BIO is freed on return.
QByteArray toPem(X509* cert) {
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

QByteArray toPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

// QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves any
// earlier file in place. Secret files are limited to the owner before any data is written.
bool writeFile(const QString& path, const QByteArray& data, bool secret, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(data);
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool TlsIdentity::loadOrCreate(const QString& folder, QString* error) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("tls"))) {
        *error = QStringLiteral("cannot create %1/tls").arg(folder);
        return false;
    }
    _caPath = dir.absoluteFilePath(QStringLiteral("tls/ca.pem"));
    _certPath = dir.absoluteFilePath(QStringLiteral("tls/server.pem"));
    _keyPath = dir.absoluteFilePath(QStringLiteral("tls/server.key"));
    QString loadError;
    if (_load(&loadError))
        return true;
    // A reason is logged only when a server certificate already existed, so a first start stays
    // quiet.
    if (QFile::exists(_certPath))
        qCInfo(lcDevServer) << "making a new TLS identity:" << loadError;
    return _create(error);
}

bool TlsIdentity::_load(QString* error) {
    // Each file must hold exactly one certificate; an empty file or a chain counts as missing.
    const auto cas = QSslCertificate::fromPath(_caPath, QSsl::Pem);
    const auto certs = QSslCertificate::fromPath(_certPath, QSsl::Pem);
    QFile keyFile(_keyPath);
    if (cas.size() != 1 || certs.size() != 1 || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("identity files missing or unreadable");
        return false;
    }
    QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        *error = QStringLiteral("server key unreadable");
        return false;
    }
    const QDateTime renewAt = QDateTime::currentDateTimeUtc().addSecs(renewBeforeSecs);
    if (certs[0].expiryDate() < renewAt || cas[0].expiryDate() < renewAt) {
        *error = QStringLiteral("certificate expires soon");
        return false;
    }
    if (certs[0].issuerDisplayName() != cas[0].subjectDisplayName() ||
        !certs[0]
             .subjectAlternativeNames()
             .values(QSsl::IpAddressEntry)
             .contains(QStringLiteral("127.0.0.1"))) {
        *error = QStringLiteral("certificate does not belong to this CA or this host");
        return false;
    }
    _ca = cas[0];
    _certificate = certs[0];
    _key = key;
    return true;
}

bool TlsIdentity::_create(QString* error) {
    PKey caKey = makeKey();
    PKey serverKey = makeKey();
    if (!caKey || !serverKey) {
        *error = QStringLiteral("cannot generate keys");
        return false;
    }
    Cert ca = makeCertificate(caKey.get(), "Tavelo devserver local CA", nullptr, caKey.get());
    Cert server = ca ? makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get()) : Cert();
    // The CA key is freed as soon as the server certificate is signed. Only the two certificates
    // and the server key are ever written.
    caKey.reset();
    if (!server) {
        *error = QStringLiteral("cannot sign certificates");
        return false;
    }
    const QByteArray caPem = toPem(ca.get());
    const QByteArray certPem = toPem(server.get());
    const QByteArray keyPem = toPem(serverKey.get());
    if (!writeFile(_keyPath, keyPem, true, error) || !writeFile(_certPath, certPem, false, error) ||
        !writeFile(_caPath, caPem, false, error))
        return false;
    // The stored objects are parsed back from the same PEM bytes that were written, so memory
    // matches disk.
    _ca = QSslCertificate(caPem, QSsl::Pem);
    _certificate = QSslCertificate(certPem, QSsl::Pem);
    _key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (_ca.isNull() || _certificate.isNull() || _key.isNull()) {
        *error = QStringLiteral("generated identity cannot be read back");
        return false;
    }
    return true;
}

QSslConfiguration TlsIdentity::serverConfiguration() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The server certificate is sent first, then the CA.
    config.setLocalCertificateChain({_certificate, _ca});
    config.setPrivateKey(_key);
    // Clients are not asked for certificates.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}
