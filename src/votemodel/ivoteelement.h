/*
 * Declares the read-only interface that a received vote offers to sessions and totals. Every
 * accessor is pure virtual and const, so each concrete vote type supplies its own values.
 */
#pragma once

#include "votemodel/ivoteconstants.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

// One received vote. Immutable once built.
class IVoteElement
{
public:
    virtual ~IVoteElement() = default;
    virtual IVoteConstants::VoteMode getVoteMode() const = 0;
    virtual boost::posix_time::ptime getDateTime() const = 0;
    virtual ClickerID getClickerID() const = 0;
    virtual std::string getVoteAnswer() const = 0;
    virtual unsigned char getPacketNumber() const = 0;
    virtual bool getRemoteVk() const = 0;
    virtual bool getRemoteVkNotAlpha() const = 0;
    virtual int getQuizId() const = 0;
    virtual int getQuizQuestionNum() const = 0;
};
