/*
 * Matches the whole name, \A to \z, against one compiled static pattern.
 */
#include "updater/updatepackagename.h"

#include <QRegularExpression>

bool UpdatePackageName::isValid(const QString &name)
{
    // For example, tallyo-2.1.tar.gz matches, while tallyo/x.tar.gz does not.
    static const QRegularExpression pattern(QStringLiteral("\\Atallyo[A-Za-z0-9._-]*\\.tar\\.gz\\z"));
    return pattern.match(name).hasMatch();
}
