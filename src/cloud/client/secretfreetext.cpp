/*
 * Checks a log text against a fixed list of words, ignoring case. The first match withholds the
 * whole text and reports only its length; for example, a 57-character body that contains "Token"
 * becomes "<57 characters withheld>".
 */
#include "cloud/client/secretfreetext.h"

#include <QStringList>

QString SecretFreeText::forLog(const QString &text)
{
    static const QStringList secrets{QStringLiteral("password"), QStringLiteral("seckey"),
                                     QStringLiteral("secret"),   QStringLiteral("token"),
                                     QStringLiteral("authorization"), QStringLiteral("\"old\""),
                                     QStringLiteral("\"new\""), QStringLiteral("\"confirm\"")};
    for (const QString &secret : secrets) {
        if (text.contains(secret, Qt::CaseInsensitive))
            return QStringLiteral("<%1 characters withheld>").arg(text.size());
    }
    return text;
}
