/*
 * Reads a Desire2Learn grades export line by line, splitting each line as CSV. Lines up to the
 * first one that names a known column are scanned as headers and give an empty list. Each later
 * line gives last name, first name, username and identifier, each empty where its column was never
 * named.
 */
#include "rosterdesire2learn.h"

#include "platform/csvtext.h"
#include "platform/loghandlers.h"
#include "rosterfields.h"

RosterDesire2Learn::RosterDesire2Learn(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterDesire2Learn::parseLine(const QString &line)
{
    // Cells are read as CSV quotes them; unquoted cells split as before.
    const QStringList cells = CsvText::split(line, QLatin1Char(','));
    if (m_headerSeen) {
        TYO7_DEBUG() << line;
        return {RosterFields::fieldAt(cells, m_lastNameColumn), RosterFields::fieldAt(cells, m_firstNameColumn),
                RosterFields::fieldAt(cells, m_usernameColumn), RosterFields::fieldAt(cells, m_identifierColumn)};
    }
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        int *column = nullptr;
        if (cell == QLatin1String("First Name"))
            column = &m_firstNameColumn;
        else if (cell == QLatin1String("Last Name"))
            column = &m_lastNameColumn;
        else if (cell == QLatin1String("Username"))
            column = &m_usernameColumn;
        else if (cell == QLatin1String("Identifier"))
            column = &m_identifierColumn;
        // A column missing from the header stays -1, so fieldAt gives an empty field for it on
        // every data line.
        if (column) {
            *column = i;
            m_headerSeen = true;
        }
    }
    return {};
}
