#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Credentials;

// The pieces of a signed cloud request: the body's MD5 digest, the text
// that is signed, the HMAC-SHA1 signature and the "PLVX" Authorization
// value. The HTTP exchange and the WebSocket channel sign the same way.
class RequestSigner final
{
public:
    // The "Date" header: the UTC time as Qt writes a text date under the C
    // locale ("Mon Dec 14 09:04:09 2026 GMT"), whatever the system's language.
    static QString dateText(const QDateTime &utc);
    // Base64 of the body's MD5; empty for an empty body.
    static QString bodyDigest(const QByteArray &body);
    // method,digest,content type,length (empty for 0),date
    static QByteArray stringToSign(const QString &method, const QString &digest, const QString &contentType,
                                   int bodyLength, const QString &date);
    // Base64 of HMAC-SHA1 over the text, keyed with the 16 key bytes.
    static QString signature(const QByteArray &stringToSign, const QByteArray &key);
    // "PLVX " + Base64 of the user id's bytes + ":" + signature.
    static QByteArray authorization(const QByteArray &userIdBytes, const QString &signature);
    // 0 GET, 1 POST, 2 PUT, 3 DELETE; empty for any other code.
    static QString methodName(int method);
};
