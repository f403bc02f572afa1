/*
 * Gives the roster parsers bounded field lookup and name splitting. It also gives the writers a
 * chain: a value is flattened to one line, quoted or escaped for its cell, then substituted into a
 * line template.
 */
#include "rosterfields.h"

#include "platform/csvtext.h"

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

QStringList splitName(const QString &cell)
{
    const int comma = cell.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return {cell, QString()};
    // For "Doe, John" the last comma is at index 3, giving "Doe" and " John".
    return {cell.left(comma), cell.mid(comma + 1)};
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

QString csvCell(const QString &text)
{
    return CsvText::cell(oneLine(text));
}

QString insideQuotes(const QString &text)
{
    return oneLine(text).replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

QString firstNameInNameCell(const QString &text)
{
    return insideQuotes(text).replace(QLatin1Char(','), QLatin1Char(';'));
}

QString fillLine(const QString &lineTemplate, const QList<QPair<QString, QString>> &values)
{
    QString line;
    int i = 0;
    while (i < lineTemplate.size()) {
        bool filled = false;
        for (const auto &value : values) {
            if (lineTemplate.midRef(i, value.first.size()) == value.first) {
                line += value.second;
                i += value.first.size();
                filled = true;
                break;
            }
        }
        if (!filled)
            line += lineTemplate.at(i++);
    }
    return line;
}

} // namespace RosterFields
