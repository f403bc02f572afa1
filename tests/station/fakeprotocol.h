/*
 * A scripted IProtocol for testing the reader: records queued by the test come out one per read in
 * the order queued, and the plug state comes from plugged or from lookForBase. Only openBase is
 * noted in calls; every other command succeeds without being recorded, and getBaseFirmwareVersion
 * always fails.
 */
#pragma once

#include "station/usb/iprotocol.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A protocol whose reads hand out scripted records and whose base comes and
// goes as the test says; it records the connection calls.
class FakeProtocol final : public IProtocol
{
public:
    // Atomic so a test can change them while another thread reads them.
    std::atomic<bool> plugged{false};
    std::atomic<bool> opens{true};
    // When set, asked in place of plugged: a look at the device folders.
    std::function<bool()> lookForBase;

    void queueRecord(const TallyoEventData &event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(event);
    }
    // The next read fails once the scripted records are gone.
    void failReadsWhenEmpty(bool fail) { m_failWhenEmpty = fail; }
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // Only the plug ping consults lookForBase; the ready checks below answer from plugged alone.
    bool pingBasePlug() override { return lookForBase ? lookForBase() : plugged.load(); }
    bool openBase() override
    {
        note("openBase");
        return opens;
    }
    bool closeBase() override { return true; }
    bool resetBase() override { return true; }
    bool isDeviceConnectedAndReady() override { return plugged; }
    bool waitForDeviceConnectedAndReady() override { return plugged; }
    // On an empty queue *event and *got stay as the caller set them; the return is true unless
    // failReadsWhenEmpty was set, which the reader tests treat as a failed read that ends the
    // connection.
    bool readDeviceTimeOut(unsigned char *, const int, TallyoEventData *event, bool *got, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_records.empty())
            return !m_failWhenEmpty;
        *event = m_records.front();
        m_records.pop_front();
        *got = true;
        return true;
    }
    bool setFrequencies(unsigned char, unsigned char, bool) override { return true; }
    bool soundFrequencies(unsigned char, unsigned char, unsigned int) override { return true; }
    bool startVotes(IVoteConstants::VoteMode, int, int) override { return true; }
    bool prepareStopVotes() override { return true; }
    bool stopVotes(IVoteConstants::VoteMode, int, int) override { return true; }
    bool startLogin(ClickerID) override { return true; }
    bool stopLogin() override { return true; }
    // Reports failure and leaves the version as it was.
    bool getBaseFirmwareVersion(unsigned int &) override { return false; }
    bool PrintToScreenDevice(std::string, unsigned short) override { return true; }
    bool setSmartInstructorRemoteId(ClickerID) override { return true; }
    bool setWelcomeMessage(ClickerWelcome) override { return true; }
    bool setInstructorRemoteId(ClickerID) override { return true; }
    bool getInstructorRemoteId() override { return true; }
    bool clearInstructorRemoteId() override { return true; }
    bool stopRFActivity() override { return true; }
    bool queryBaseFirmwareVersion() override { return true; }
    bool clearBaseStatusInfo() override { return true; }

private:
    void note(const std::string &call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }

    mutable std::mutex m_mutex;
    std::deque<TallyoEventData> m_records;
    std::vector<std::string> m_calls;
    // Atomic since it is set without taking m_mutex while reads may be running.
    std::atomic<bool> m_failWhenEmpty{false};
};
