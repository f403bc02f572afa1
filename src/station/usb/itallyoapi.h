/*
 * Declares, as pure virtual methods only, the calls through which the vote base drives the USB
 * base station: lifecycle control (reInit, run, stop), starting and stopping votes and base-code
 * capture for a session and base index, display text, instructor id, welcome message, frequency
 * changes, login and the firmware version. Most calls report success as a bool; clicker ids are
 * plain std::string values.
 */
#pragma once

#include "votemodel/votetypes.h"

#include <string>

class IVoteSessionMutators;

// The USB base station's device facade as the vote base sees it.
class ITallyoAPI
{
public:
    using ClickerID = std::string;

    virtual ~ITallyoAPI() = default;

    virtual void reInit() = 0;
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual bool startVotes(IVoteSessionMutators *session, const BaseIdx &baseIdx) = 0;
    virtual bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &baseIdx) = 0;
    virtual bool stopVotes(IVoteSessionMutators *session, const BaseIdx &baseIdx) = 0;
    virtual bool startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &baseIdx) = 0;
    virtual bool stopCaptureBaseCode() = 0;
    virtual void printToScreenDevice(const std::string &text, const int &line) = 0;
    virtual bool setInstructorRemoteId(std::string id) = 0;
    virtual bool setWelcomeMessage(std::string message) = 0;
    virtual bool changeFrequencies(unsigned char first, unsigned char second, std::string remoteId) = 0;
    virtual void soundFrequencies(unsigned int seconds, unsigned char first, unsigned char second) = 0;
    virtual void startLogin(ClickerID id) = 0;
    virtual void stopRFActivity() = 0;
    virtual unsigned int getBaseFirmwareVersion() = 0;
    // Only the older-generation HID base runs self-paced quizzes.
    virtual bool takesSelfPacedQuizzes() const = 0;
};
