#pragma once

#include "iroster.h"

#include <QPair>
#include <QVector>

// Blackboard grade centre export ("gb_export.csv"): comma-separated, cells often quoted.
class RosterBlackBoard final : public IRoster
{
    Q_OBJECT
public:
    explicit RosterBlackBoard(IRoster *parent = nullptr);

    QStringList parseLine(const QString &line) override;

private:
    bool parseHeader(const QString &line);
    QStringList parseData(const QString &line) const;

    bool m_headerSeen = false;
    // Last Name, First Name, Username, in the order of the returned fields.
    QVector<QPair<QString, int>> m_columns;
};
