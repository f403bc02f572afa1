#pragma once

#include <string>

class IVoteSessionMutators;

// Turns queued records into votes, instructor commands and base events.
class IInputReportsParser
{
public:
    virtual ~IInputReportsParser() = default;

    virtual void listenWait() = 0;
    virtual void initializeParser() = 0;
    // The vote session votes go to from now on; null drops votes.
    virtual void updateIVoteSessionMutatorsReference(IVoteSessionMutators *session) = 0;
    virtual void setInstructorRemoteId(const std::string &id) = 0;
    virtual unsigned int getBaseFirmwareVersion() { return 0; }
};
