#pragma once

#include "iroster.h"

// Canvas gradebook export ("roster_canvas.csv"): comma-separated, the name
// "Last, First" quoted in the "Student" column.
class RosterCanvas final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterCanvas(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    QStringList parseHeader(const QString &line);
    QStringList parseData(const QString &line) const;

    bool m_headerSeen = false;
    int m_nameColumn = -1;
    int m_surnameColumn = -1;
    int m_nicknameColumn = -1;
    int m_sisUserIdColumn = -1;
    int m_idColumn = -1;
};
