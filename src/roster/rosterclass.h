#pragma once

#include "iroster.h"

// A class list export: comma-separated "First Name", "Last Name", "User ID" columns.
class RosterClass final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterClass(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    bool m_headerSeen = false;
    int m_firstNameColumn = -1;
    int m_lastNameColumn = -1;
    int m_userIdColumn = -1;
};
