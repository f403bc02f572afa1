#pragma once

#include "votemodel/ivoteconstants.h"

#include <string>
#include <utility>

// The device-side snapshot of the base settings: written on the main thread,
// read on the device threads.
class ISettingsAPI
{
public:
    virtual ~ISettingsAPI() = default;

    virtual void setVoteMode(IVoteConstants::VoteMode mode) = 0;
    virtual void setFrequenciesInit(unsigned char first, unsigned char second) = 0;
    virtual void setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2) = 0;
    virtual void setInstructorRemoteIdInit(const std::string &id) = 0;
    virtual void setWelcomeMessageRemoteInit(const std::string &text) = 0;
    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    // 1 the first letter, 2 the second; anything else 'A'.
    virtual unsigned char getFrequencyInit(int number) const = 0;
    // Both letters from one reading, so a change made meanwhile is never half seen.
    virtual std::pair<unsigned char, unsigned char> getFrequenciesInit() const = 0;
    // 1 display line 1, 2 line 2; anything else empty.
    virtual std::string getWelcomeMessageScreenInit(int number) const = 0;
    virtual std::string getInstructorRemoteIdInit() const = 0;
    virtual std::string getWelcomeMessageRemoteInit() const = 0;
    virtual int getScanTime() const = 0;
    virtual int getDoubleClickTime() const = 0;
};
