#pragma once

#include <QString>

// The export table builder. Only the no-vote mark lives here so far; the
// score tables themselves come with the score exports.
class DLExportData final
{
public:
    // The text a score cell holds for a column in which the student did not vote.
    static const QString pointOnUIForNoVote;
};
