#pragma once

#include "iroster.h"

// ANGEL gradebook export ("gradebook.csv"): comma-separated, the name
// "Last, First" quoted in the "Name" column.
class RosterAngel final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterAngel(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    void parseHeader(const QString &line);
    QStringList parseData(const QString &line) const;

    bool m_headerSeen = false;
    int m_headerCellCount = 0;
    int m_nameColumn = -1;
    int m_loginColumn = -1;
};
