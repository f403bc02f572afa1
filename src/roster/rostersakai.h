#pragma once

#include "iroster.h"

// Sakai gradebook export ("sakaigradebook.csv"): comma-separated, the name
// "Last, First" quoted in the "Student Name" column.
class RosterSakai final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterSakai(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    QStringList parseHeader(const QString &line);
    QStringList parseData(const QString &line) const;

    bool m_headerSeen = false;
    int m_nameColumn = -1;
    int m_unusedColumn = -1;
    int m_studentIdColumn = -1;
    int m_internalIdColumn = -1;
};
