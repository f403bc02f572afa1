/*
 * Builds each part of a request signature as a separate static step. A caller formats the date,
 * digests the body, joins the signed text, signs it with a key, and then wraps the result with the
 * user id into the Authorization value. Each step is a pure function of its inputs, and no state
 * is shared between them.
 */
#include "cloud/client/requestsigner.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMessageAuthenticationCode>

QString RequestSigner::dateText(const QDateTime &utc)
{
    // Qt 5 names days and months in the system language here, which puts
    // non-ASCII bytes into a header; the service expects the English form.
    const QDateTime time = utc.toUTC();
    // Converting to UTC first means a local-time argument yields the same header as its UTC
    // equivalent.
    return QLocale::c().toString(time, QStringLiteral("ddd MMM d hh:mm:ss yyyy")) + QStringLiteral(" GMT");
}

QString RequestSigner::bodyDigest(const QByteArray &body)
{
    // An empty body gives an empty digest field, so a bodiless GET signs text such as
    // "GET,,,,<date>".
    if (body.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toBase64());
}

QByteArray RequestSigner::stringToSign(const QString &method, const QString &digest, const QString &contentType,
                                       int bodyLength, const QString &date)
{
    // Zero or negative lengths both become an empty field. For example, a 12-byte POST signs
    // "POST,<digest>,<type>,12,<date>".
    const QString length = bodyLength > 0 ? QString::number(bodyLength) : QString();
    return QStringList{method, digest, contentType, length, date}.join(QLatin1Char(',')).toUtf8();
}

QString RequestSigner::signature(const QByteArray &stringToSign, const QByteArray &key)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(stringToSign, key, QCryptographicHash::Sha1).toBase64());
}

QByteArray RequestSigner::authorization(const QByteArray &userIdBytes, const QString &signature)
{
    // toLatin1 loses nothing here, because a Base64 signature holds only ASCII characters.
    return "PLVX " + userIdBytes.toBase64() + ':' + signature.toLatin1();
}

QString RequestSigner::methodName(int method)
{
    // Any code outside 0 to 3 yields an empty method, which then leaves the first field of the
    // signed text blank.
    switch (method) {
    case 0:
        return QStringLiteral("GET");
    case 1:
        return QStringLiteral("POST");
    case 2:
        return QStringLiteral("PUT");
    case 3:
        return QStringLiteral("DELETE");
    default:
        return QString();
    }
}
