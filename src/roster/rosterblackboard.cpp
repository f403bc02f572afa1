#include "rosterblackboard.h"

#include "platform/csvtext.h"

RosterBlackBoard::RosterBlackBoard(IRoster *parent)
    : IRoster(parent)
    , m_columns{{QStringLiteral("Last Name"), -1}, {QStringLiteral("First Name"), -1}, {QStringLiteral("Username"), -1}}
{
}

QStringList RosterBlackBoard::parseLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return {};
    if (m_headerSeen)
        return parseData(line);
    m_headerSeen = parseHeader(line);
    return {};
}

// A title line above the header names none of the columns and is passed over.
bool RosterBlackBoard::parseHeader(const QString &line)
{
    QStringList cells = CsvText::split(line, QLatin1Char(','));
    for (QString &cell : cells)
        cell = cell.trimmed().remove(QLatin1Char('"'));
    bool found = false;
    for (auto &column : m_columns) {
        column.second = int(cells.indexOf(column.first));
        found = found || column.second >= 0;
    }
    return found;
}

QStringList RosterBlackBoard::parseData(const QString &line) const
{
    // Cells are read as CSV quotes them; a cell that is not well quoted keeps
    // the older reading, which drops one quote at either end.
    QVector<bool> quoted;
    const QStringList cells = CsvText::split(line, QLatin1Char(','), &quoted);
    QStringList result;
    for (const auto &column : m_columns) {
        if (column.second < 0 || column.second >= cells.size()) {
            result << QString();
            continue;
        }
        QString field = cells.at(column.second).trimmed();
        if (quoted.at(column.second)) {
            result << field;
            continue;
        }
        if (field.startsWith(QLatin1Char('"')))
            field.remove(0, 1);
        if (field.endsWith(QLatin1Char('"')))
            field.chop(1);
        result << field;
    }
    return result;
}
