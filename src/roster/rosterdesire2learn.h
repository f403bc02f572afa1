/*
 * Declares the Desire2Learn export parser, whose four column indexes start at -1 and are set from
 * the header line before any data line is read.
 */
#pragma once

#include "iroster.h"

// Desire2Learn grades export ("gradesexport.csv"): comma-separated, no quote handling.
class RosterDesire2Learn final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterDesire2Learn(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    bool m_headerSeen = false;
    int m_firstNameColumn = -1;
    int m_lastNameColumn = -1;
    int m_usernameColumn = -1;
    int m_identifierColumn = -1;
};
