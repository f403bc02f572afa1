#pragma once

#include <QString>

// The session-file writer as the storing process sees it. The writer
// registers itself with VoteSessionStackProcess::insertCallback.
class IVoteSessionStackExporter
{
public:
    enum extensions : int { csv = 0, xml = 1 };

    virtual ~IVoteSessionStackExporter() = default;
    // Writes the class session's file from the process's stored data.
    virtual QString exportData(extensions ext, const QString &name) = 0;
};
