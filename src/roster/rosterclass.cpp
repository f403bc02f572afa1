/*
 * Turns a class list into roster fields line by line: lines before the first one naming a known
 * column are scanned as headers and give an empty list, and each later line gives last name, first
 * name and user ID.
 */
#include "rosterclass.h"

#include "rosterfields.h"

RosterClass::RosterClass(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterClass::parseLine(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (m_headerSeen) {
        return {RosterFields::fieldAt(cells, m_lastNameColumn), RosterFields::fieldAt(cells, m_firstNameColumn),
                RosterFields::fieldAt(cells, m_userIdColumn)};
    }
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        int *column = nullptr;
        if (cell == QLatin1String("First Name"))
            column = &m_firstNameColumn;
        else if (cell == QLatin1String("Last Name"))
            column = &m_lastNameColumn;
        else if (cell == QLatin1String("User ID"))
            column = &m_userIdColumn;
        // Until a line names a column, m_headerSeen stays false and the next line is tried as a
        // header again.
        if (column) {
            *column = i;
            m_headerSeen = true;
        }
    }
    return {};
}
