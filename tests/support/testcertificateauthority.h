#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A throw-away certificate authority for the tests' local HTTPS, SOAP and
// WebSocket servers, made with OpenSSL when first asked for, so no key is ever
// committed. Making it makes the process trust it: Qt clients through the
// default TLS configuration, OpenSSL clients (gSOAP) through SSL_CERT_FILE.
// Production code keeps full verification; untrustedCertificate() proves it.
class TestCertificateAuthority final
{
public:
    static TestCertificateAuthority &instance();

    QSslCertificate caCertificate() const { return m_caCertificate; }
    QString caFile() const { return m_caFile; }

    // For 127.0.0.1 and localhost, signed by the trusted authority.
    QSslCertificate serverCertificate() const { return m_serverCertificate; }
    QSslKey serverKey() const { return m_serverKey; }
    QString serverCertificateFile() const { return m_serverCertificateFile; }
    QString serverKeyFile() const { return m_serverKeyFile; }

    // For 127.0.0.1 and localhost, signed by an authority nobody trusts.
    QSslCertificate untrustedCertificate() const { return m_untrustedCertificate; }
    QSslKey untrustedKey() const { return m_untrustedKey; }

    // Ready for a QSslSocket or QWebSocketServer in server mode.
    QSslConfiguration serverConfiguration(bool trusted = true) const;

private:
    TestCertificateAuthority();

    QTemporaryDir m_folder;
    QSslCertificate m_caCertificate;
    QString m_caFile;
    QSslCertificate m_serverCertificate;
    QSslKey m_serverKey;
    QString m_serverCertificateFile;
    QString m_serverKeyFile;
    QSslCertificate m_untrustedCertificate;
    QSslKey m_untrustedKey;
};
