#include "rosterangel.h"

#include "platform/csvtext.h"
#include "platform/loghandlers.h"
#include "rosterfields.h"

RosterAngel::RosterAngel(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterAngel::parseLine(const QString &line)
{
    if (m_headerSeen)
        return parseData(line);
    parseHeader(line);
    return {};
}

void RosterAngel::parseHeader(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        if (cell == QLatin1String("Name")) {
            m_nameColumn = i;
            m_headerSeen = true;
        } else if (cell == QLatin1String("Login Name")) {
            m_loginColumn = i;
            m_headerSeen = true;
        }
    }
    m_headerCellCount = cells.size();
}

QStringList RosterAngel::parseData(const QString &line) const
{
    TYO7_DEBUG() << line;
    const QString trimmed = line.trimmed();
    // A well-quoted name cell is read as CSV reads it: one cell, split at its
    // last comma, so a name with a comma or a quote moves no other cell.
    QVector<bool> quoted;
    const QStringList cells = CsvText::split(trimmed, QLatin1Char(','), &quoted);
    if (m_nameColumn >= 0 && m_nameColumn < cells.size() && quoted.at(m_nameColumn)) {
        const QStringList name = RosterFields::splitName(cells.at(m_nameColumn));
        QString login = RosterFields::fieldAt(cells, m_loginColumn);
        login.remove(QLatin1Char('"'));
        return {name.at(0).trimmed(), name.at(1).trimmed(), login};
    }
    const QString rewritten = RosterFields::rewriteQuotedName(trimmed, QStringLiteral(","));
    TYO7_DEBUG() << rewritten;
    const QStringList fields = rewritten.split(QLatin1Char(','), Qt::KeepEmptyParts);

    // A name "Last, First" fills two fields where the header has one cell, which
    // moves only the cells to its right.
    const bool nameSplit = m_nameColumn >= 0
                           && (rewritten != trimmed || fields.size() > m_headerCellCount);
    const int shift = (nameSplit && m_loginColumn > m_nameColumn) ? 1 : 0;
    const QString surname = RosterFields::fieldAt(fields, m_nameColumn);
    const QString firstName = nameSplit ? RosterFields::fieldAt(fields, m_nameColumn + 1) : QString();
    QString login = RosterFields::fieldAt(fields, m_loginColumn < 0 ? -1 : m_loginColumn + shift);
    login.remove(QLatin1Char('"'));
    return {surname, firstName, login};
}
