#include "rosterfields.h"

#include <QRegExp>

namespace RosterFields {

QString fieldAt(const QStringList &fields, int column)
{
    if (column < 0 || column >= fields.size())
        return QString();
    return fields.at(column).trimmed();
}

QString rewriteQuotedName(const QString &line, const QString &separator)
{
    // Greedy on purpose: the match runs from the first quote to the last one.
    QRegExp quotedName(QStringLiteral("\"(.*),(.*)\""));
    QString rewritten = line;
    return rewritten.replace(quotedName, QStringLiteral("\\1") + separator + QStringLiteral("\\2"));
}

QStringList splitName(const QString &cell, QChar separator)
{
    const QStringList parts = cell.split(separator, Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return {cell, QString()};
    return {parts.at(0), parts.at(1)};
}

} // namespace RosterFields
