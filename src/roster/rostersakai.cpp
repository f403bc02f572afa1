#include "rostersakai.h"

#include "platform/csvtext.h"
#include "platform/loghandlers.h"
#include "rosterfields.h"

RosterSakai::RosterSakai(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterSakai::parseLine(const QString &line)
{
    const QStringList result = m_headerSeen ? parseData(line) : parseHeader(line);
    TYO7_DEBUG() << result;
    return result;
}

QStringList RosterSakai::parseHeader(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        const auto match = [&](int &column) { column = i; m_headerSeen = true; };
        if (cell == QLatin1String("Student Name"))
            match(m_nameColumn);
        else if (cell.isEmpty())
            match(m_unusedColumn);
        else if (cell == QLatin1String("Student ID"))
            match(m_studentIdColumn);
        else if (cell == QLatin1String("Internal ID"))
            match(m_internalIdColumn);
    }
    return {};
}

QStringList RosterSakai::parseData(const QString &line) const
{
    TYO7_DEBUG() << line;
    // Cells are read as CSV quotes them, so a name or ID holding a comma or a
    // quote keeps every later cell in its column.
    const QStringList fields = CsvText::split(line.trimmed(), QLatin1Char(','));
    TYO7_DEBUG() << fields;

    // The name always fills two places, so the ID never lands in the name column.
    QStringList result = RosterFields::splitName(RosterFields::fieldAt(fields, m_nameColumn));
    result << RosterFields::fieldAt(fields, m_studentIdColumn)
           << RosterFields::fieldAt(fields, m_internalIdColumn);
    return result;
}
