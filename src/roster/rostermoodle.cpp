/*
 * Reads a tab-separated Moodle roster. Lines up to the first one naming a known column are scanned
 * as a header and give an empty list. Each later line gives surname, first name, email address and
 * internal ID, split on tabs.
 */
#include "rostermoodle.h"

#include "rosterfields.h"

namespace {
// True when the cell is the column name bare or wrapped in exactly one pair of double quotes; any
// other quoting or letter case does not match.
bool namesColumn(const QString &cell, const char *name)
{
    const QString plain = QLatin1String(name);
    return cell == plain || cell == QLatin1Char('"') + plain + QLatin1Char('"');
}
}

RosterMoodle::RosterMoodle(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterMoodle::parseLine(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    if (!m_headerSeen) {
        parseHeader(cells);
        return {};
    }
    return {RosterFields::fieldAt(cells, m_surnameColumn), RosterFields::fieldAt(cells, m_firstNameColumn),
            RosterFields::fieldAt(cells, m_emailColumn), RosterFields::fieldAt(cells, m_internalIdColumn)};
}

void RosterMoodle::parseHeader(const QStringList &cells)
{
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        int *column = nullptr;
        if (namesColumn(cell, "First name"))
            column = &m_firstNameColumn;
        else if (namesColumn(cell, "Surname") || namesColumn(cell, "Lastname"))
            column = &m_surnameColumn;
        else if (namesColumn(cell, "Email address"))
            column = &m_emailColumn;
        else if (namesColumn(cell, "Internal ID"))
            column = &m_internalIdColumn;
        if (column) {
            *column = i;
            m_headerSeen = true;
        }
    }
}
