#include "testcertificateauthority.h"

#include <QByteArray>
#include <QFile>
#include <QSslConfiguration>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// The key is held by KeyPtr, whose OpenSSL deleter frees it on every path, including the
// exceptions thrown below.
KeyPtr makeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("EC key generation failed");
    return key;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject both go into the context so "hash" can derive the subject key identifier
    // and "keyid:always" can copy the issuer's; the value strings are read without a config
    // database.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("certificate extension failed");
    // X509_add_ext stores a copy, so the local extension is freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed authority.
CertPtr makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey)
{
    CertPtr cert(X509_new(), &X509_free);
    // Version value 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the 16 random bytes a positive number, because serials are
    // encoded as signed integers.
    serial[0] &= 0x7F;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from one hour back to seven days ahead, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("Tallyo tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // A self-signed authority is its own issuer, so its issuer name and key identifier come from
    // itself.
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signed with SHA-256, by the issuer's key, or by its own key when self-signed.
    if (!X509_sign(cert.get(), issuer ? issuerKey : key, EVP_sha256()))
        throw std::runtime_error("certificate signing failed");
    return cert;
}

QByteArray toPem(X509 *cert)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(n));
    BIO_free(bio);
    return pem;
}

QByteArray toPem(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(n));
    BIO_free(bio);
    return pem;
}

QString writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write test certificate file");
    return path;
}

QByteArray systemBundle()
{
    // Takes the first of two common bundle locations that opens; with neither, the bundle holds
    // only the test authority.
    for (const char *path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/ssl/cert.pem"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

} // namespace

TestCertificateAuthority &TestCertificateAuthority::instance()
{
    // A function-local static, built on the first call and shared after it.
    static TestCertificateAuthority authority;
    return authority;
}

TestCertificateAuthority::TestCertificateAuthority()
{
    const KeyPtr caKey = makeKey();
    const CertPtr ca = makeCertificate(caKey.get(), "Tallyo test authority", nullptr, nullptr);
    const KeyPtr serverKey = makeKey();
    const CertPtr server = makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());

    const KeyPtr otherCaKey = makeKey();
    const CertPtr otherCa = makeCertificate(otherCaKey.get(), "Untrusted authority", nullptr, nullptr);
    const KeyPtr untrustedKey = makeKey();
    const CertPtr untrusted = makeCertificate(untrustedKey.get(), "127.0.0.1", otherCa.get(), otherCaKey.get());

    const QByteArray caPem = toPem(ca.get());
    m_caCertificate = QSslCertificate(caPem);
    m_caFile = writeFile(m_folder.filePath(QStringLiteral("ca.pem")), caPem);
    m_serverCertificate = QSslCertificate(toPem(server.get()));
    m_serverKey = QSslKey(toPem(serverKey.get()), QSsl::Ec);
    m_serverCertificateFile = writeFile(m_folder.filePath(QStringLiteral("server.pem")), toPem(server.get()));
    m_serverKeyFile = writeFile(m_folder.filePath(QStringLiteral("server.key")), toPem(serverKey.get()));
    // The untrusted pair stays in memory and gets no files.
    m_untrustedCertificate = QSslCertificate(toPem(untrusted.get()));
    m_untrustedKey = QSslKey(toPem(untrustedKey.get()), QSsl::Ec);

    // OpenSSL clients read SSL_CERT_FILE instead of the system bundle, so the
    // bundle keeps the system's authorities beside ours.
    const QString bundle = writeFile(m_folder.filePath(QStringLiteral("bundle.pem")),
                                     systemBundle() + "\n" + caPem);
    qputenv("SSL_CERT_FILE", bundle.toLocal8Bit());

    // Changes the process-wide default, so Qt sockets made afterwards trust the test servers
    // alongside the system authorities.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(m_caCertificate);
    QSslConfiguration::setDefaultConfiguration(config);
}

QSslConfiguration TestCertificateAuthority::serverConfiguration(bool trusted) const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // trusted=false picks the leaf and key from the untrusted chain.
    config.setLocalCertificate(trusted ? m_serverCertificate : m_untrustedCertificate);
    config.setPrivateKey(trusted ? m_serverKey : m_untrustedKey);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);   // the server asks no client certificate
    return config;
}
