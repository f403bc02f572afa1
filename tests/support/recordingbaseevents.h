/*
 * Implements every base-management callback by recording a fixed name for it, so a test can check
 * which events arrived, in what order and how often. The recorded names are the keys for count()
 * and waitFor(), and commands() strips the status and answer records. The mutex and condition
 * variable are mutable so the const readers can lock and wait.
 */
#pragma once

#include "core/ibasemanagementevents.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// A base-events sink that records the name of every event, from any thread,
// and lets a test wait for one.
class RecordingBaseEvents final : public IBaseManagementEvents
{
public:
    // Status events keep their callback name; remote commands drop the instructorRemoteCommand
    // prefix, so instructorRemoteCommandNext records "Next".
    void baseOpening() override { record("baseOpening"); }
    void baseIsOpen() override { record("baseIsOpen"); }
    void baseDisconnected() override { record("baseDisconnected"); }
    void basePingFailed() override { record("basePingFailed"); }
    void frequenciesAreFree() override { record("frequenciesAreFree"); }
    void frequenciesAreOccupied() override { record("frequenciesAreOccupied"); }
    void instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer) override;
    void instructorRemoteCommandStartStopSelect() override { record("StartStopSelect"); }
    void instructorRemoteCommandShowResults() override { record("ShowResults"); }
    void instructorRemoteCommandNext() override { record("Next"); }
    void instructorRemoteCommandPrev() override { record("Prev"); }
    void instructorRemoteCommandSelectAnswer() override { record("SelectAnswer"); }
    void instructorRemoteCommandLeft() override { record("Left"); }
    void instructorRemoteCommandRight() override { record("Right"); }
    void instructorRemoteCommandUp() override { record("Up"); }
    void instructorRemoteCommandDown() override { record("Down"); }
    void instructorRemoteCommandPrevBis() override { record("PrevBis"); }
    void instructorRemoteCommandNextBis() override { record("NextBis"); }
    void instructorRemoteCommandUnrecognized() override { record("Unrecognized"); }
    void instructorRemoteCommandPressedTwice() override { record("PressedTwice"); }

    std::vector<std::string> events() const;
    // Events other than the generic "Received:<id>:<answer>" records.
    std::vector<std::string> commands() const;
    // Counts exact matches only: count("Received") is 0 because each answer record also carries
    // the remote ID and answer.
    int count(const std::string &name) const;
    void clear();
    // Waits until name was recorded at least times times.
    bool waitFor(const std::string &name, int times = 1, int timeoutMs = 5000) const;

private:
    // The only writer: it appends under the lock and notifies every waiter.
    void record(const std::string &name);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_events;
};
