/*
 * Declares the callback interface a vote base reports through, with one pure virtual method per
 * event: the base's connection life cycle, the outcome of a frequency scan, and each
 * instructor-remote button or recognition outcome. Implementations override every method, since
 * none has a default body.
 */
#pragma once

#include <string>

using ClickerID = std::string;
using VoteAnswer = std::string;

// The sink of one vote base's connection events, frequency-scan results and
// instructor-remote commands. Raised on whichever thread notices the event.
class IBaseManagementEvents
{
public:
    // The virtual destructor lets an implementation be deleted through a pointer to this
    // interface.
    virtual ~IBaseManagementEvents() = default;

    virtual void baseOpening() = 0;
    virtual void baseIsOpen() = 0;
    virtual void baseDisconnected() = 0;
    virtual void basePingFailed() = 0;
    virtual void frequenciesAreFree() = 0;
    virtual void frequenciesAreOccupied() = 0;
    // The only event that carries data: the clicker identifier and its answer, both passed by
    // value as std::string.
    virtual void instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer) = 0;
    virtual void instructorRemoteCommandStartStopSelect() = 0;
    virtual void instructorRemoteCommandShowResults() = 0;
    virtual void instructorRemoteCommandNext() = 0;
    virtual void instructorRemoteCommandPrev() = 0;
    virtual void instructorRemoteCommandSelectAnswer() = 0;
    virtual void instructorRemoteCommandLeft() = 0;
    virtual void instructorRemoteCommandRight() = 0;
    virtual void instructorRemoteCommandUp() = 0;
    virtual void instructorRemoteCommandDown() = 0;
    virtual void instructorRemoteCommandPrevBis() = 0;
    virtual void instructorRemoteCommandNextBis() = 0;
    // Unrecognized and pressed-twice are reported as events of their own, apart from the button
    // commands.
    virtual void instructorRemoteCommandUnrecognized() = 0;
    virtual void instructorRemoteCommandPressedTwice() = 0;
};
