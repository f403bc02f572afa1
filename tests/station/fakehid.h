/*
 * A scripted IHID for tests of the layers above the station library. Public flags set the answers:
 * ready and attached feed the connection checks, result is what the base commands return, and the
 * throw flags make reads or commands throw. The base commands go through call, which logs a text
 * form of each call; sent reports are copied whole; calls, reports and clear read or reset both
 * logs under one mutex.
 */
#pragma once

#include "station/usb/ihid.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// A device that records every call, answers with configurable results and
// can throw, for the layers above the station library.
class FakeHID final : public IHID
{
public:
    bool ready = false;
    bool attached = true;
    bool result = true;
    bool throwOnRead = false;
    bool throwOther = false;

    // Logged, and reports success even when attached is false: the answer is in found.
    bool isDeviceConnected(bool &found) override { log("isDeviceConnected"); found = attached; return true; }
    bool init() override { return true; }
    bool close() override { return true; }
    bool deviceIsReady() override { return ready; }
    bool setNonBlocking() override { return true; }
    bool getInputReport(unsigned char *) override { return true; }
    bool getInputReportTimeOut(unsigned char *, int, TallyoEventData *, bool *, int) override;
    bool sendOutputReport(unsigned char *report) override;
    bool setReportBufferPageSize(unsigned long) override { return true; }
    bool getReportBufferPageSize(unsigned long **) override { return true; }
    unsigned long maxReportBufferPageSize() const override { return 8192; }
    bool tallyoBaseOpen() override { return call("open"); }
    bool tallyoBaseIsConnected() override { return call("isConnected"); }
    bool tallyoBaseClose() override { return call("close"); }
    bool tallyoBaseEnterLogin(unsigned char *id) override;
    bool tallyoBaseExitLogin() override { return call("exitLogin"); }
    // The mode is logged as its integer value, followed by count and quiz.
    bool tallyoBaseStartVotes(IVoteConstants::VoteMode mode, int count, int quiz) override
    {
        return call("startVotes " + std::to_string(mode) + " " + std::to_string(count) + " " + std::to_string(quiz));
    }
    bool tallyoBaseStopVotes(IVoteConstants::VoteMode mode, int, int) override
    {
        return call("stopVotes " + std::to_string(mode));
    }
    // The two bytes are logged as characters, so 'A','B' logs setFrequencies AB; the bool is not
    // logged.
    bool tallyoBaseSetFrequencies(unsigned char a, unsigned char b, bool) override
    {
        return call(std::string("setFrequencies ") + char(a) + char(b));
    }
    bool tallyoBaseSoundFrequencies(unsigned char a, unsigned char b, unsigned int s) override
    {
        return call(std::string("soundFrequencies ") + char(a) + char(b) + " " + std::to_string(s));
    }
    bool tallyoBaseSetWelcomeMessageForRemote(const char *text) override { return call(std::string("welcome ") + text); }
    // These getters return result without logging and leave the buffers untouched.
    bool tallyoBaseGetWelcomeMessageForRemote(char *) override { return result; }
    bool tallyoBaseSetFrontDisplay(const char *text, unsigned int line) override
    {
        return call("display" + std::to_string(line) + " " + text);
    }
    bool tallyoBaseSetFrontDisplay(const char *, const char *) override { return result; }
    bool tallyoBaseGetFrontDisplay(char *, char *) override { return result; }
    bool tallyoBaseFirmwareVersion(unsigned int &version) override
    {
        // The version is written before call, so it holds 0x0304 or 0 even when throwOther makes
        // call throw.
        version = result ? 0x0304 : 0;
        return call("firmware");
    }

    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<std::vector<unsigned char>> reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
        m_reports.clear();
    }

private:
    void log(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(name);
    }
    bool call(const std::string &name);

    // Mutable so the const getters can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::vector<unsigned char>> m_reports;
};
