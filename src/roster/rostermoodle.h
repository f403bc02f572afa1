#pragma once

#include "iroster.h"

// Moodle roster ("MoodleRoster.txt"): tab-separated; header cells may be quoted.
class RosterMoodle final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterMoodle(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    void parseHeader(const QStringList &cells);

    bool m_headerSeen = false;
    int m_firstNameColumn = -1;
    int m_surnameColumn = -1;
    int m_emailColumn = -1;
    int m_internalIdColumn = -1;
};
