#include "rostergeneral.h"

RosterGeneral::RosterGeneral(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterGeneral::parseLine(const QString &line)
{
    if (line.startsWith(QLatin1Char('!')))
        return {};
    return line.split(QLatin1Char(','), Qt::KeepEmptyParts);
}
