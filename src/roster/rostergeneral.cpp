#include "rostergeneral.h"

#include "platform/csvtext.h"

RosterGeneral::RosterGeneral(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterGeneral::parseLine(const QString &line)
{
    if (line.startsWith(QLatin1Char('!')))
        return {};
    // A name or ID holding a comma can be written between double quotes, as CSV does.
    return CsvText::split(line, QLatin1Char(','));
}
