#pragma once

#include "iroster.h"

// The hand-written "roster.txt": "Lastname, Firstname, StudentID"; "!" starts a comment.
class RosterGeneral final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterGeneral(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;
};
