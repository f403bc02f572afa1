#include "rostersakai.h"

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

QString RosterSakai::unquoteAfterThirdComma(const QString &line)
{
    int comma = -1;
    for (int n = 0; n < 3; ++n) {
        comma = line.indexOf(QLatin1Char(','), comma + 1);
        if (comma < 0)
            return line;
    }
    QString tail = line.mid(comma + 1);
    tail.remove(QLatin1Char('"'));
    return line.left(comma + 1) + tail;
}

QStringList RosterSakai::parseData(const QString &line) const
{
    TYO7_DEBUG() << line;
    const QString unquoted = unquoteAfterThirdComma(line.trimmed());
    TYO7_DEBUG() << unquoted;
    const QString rewritten = RosterFields::rewriteQuotedName(unquoted, QStringLiteral("#"));
    TYO7_DEBUG() << rewritten;
    const QStringList fields = rewritten.split(QLatin1Char(','), Qt::KeepEmptyParts);

    // The name always fills two places, so the ID never lands in the name column.
    QStringList result = RosterFields::splitName(RosterFields::fieldAt(fields, m_nameColumn), QLatin1Char('#'));
    result << RosterFields::fieldAt(fields, m_studentIdColumn)
           << RosterFields::fieldAt(fields, m_internalIdColumn);
    return result;
}
