#include "rostercanvas.h"

#include "canvasidsetting.h"
#include "platform/csvtext.h"
#include "platform/loghandlers.h"
#include "rosterfields.h"

RosterCanvas::RosterCanvas(IRoster *parent)
    : IRoster(parent)
{
}

QStringList RosterCanvas::parseLine(const QString &line)
{
    return m_headerSeen ? parseData(line) : parseHeader(line);
}

QStringList RosterCanvas::parseHeader(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    TYO7_DEBUG() << "header:" << cells;
    for (int i = 0; i < cells.size(); ++i) {
        const QString cell = cells.at(i).trimmed();
        const auto match = [&](int &column) { column = i; m_headerSeen = true; };
        if (cell.compare(QLatin1String("Student"), Qt::CaseInsensitive) == 0)
            match(m_nameColumn);
        else if (cell.isEmpty())
            match(m_surnameColumn);
        else if (cell == QLatin1String("SIS Login ID"))
            match(m_nicknameColumn);
        else if (cell.compare(QLatin1String("SIS User ID"), Qt::CaseInsensitive) == 0)
            match(m_sisUserIdColumn);
        else if (CanvasIdSetting::fillSISID() && cell == QLatin1String("ID"))
            match(m_idColumn);
    }
    TYO7_DEBUG() << "nameColumn" << m_nameColumn << "surnameColumn" << m_surnameColumn
                 << "nicknameColumn" << m_nicknameColumn;
    return {};
}

QStringList RosterCanvas::parseData(const QString &line) const
{
    // Canvas indents its "Points Possible" row.
    if (line.startsWith(QLatin1Char(' ')))
        return {};
    TYO7_DEBUG() << "linestring before:" << line;
    // Cells are read as CSV quotes them, so a name or ID holding a comma or a
    // quote keeps every later cell in its column.
    const QStringList fields = CsvText::split(line.trimmed(), QLatin1Char(','));
    TYO7_DEBUG() << "linestring after:" << fields;

    // The name always fills two places, so the ID never lands in the name column.
    QStringList result = RosterFields::splitName(RosterFields::fieldAt(fields, m_nameColumn));
    result << RosterFields::fieldAt(fields, m_nicknameColumn)
           << RosterFields::fieldAt(fields, m_sisUserIdColumn);
    if (CanvasIdSetting::fillSISID())
        result << RosterFields::fieldAt(fields, m_idColumn);
    TYO7_DEBUG() << result;
    return result;
}
