/*
 * Drives BaseManagement with a RecordingBaseEvents sink that stores every event and command it is
 * handed. Remote answers are mapped to commands, and a per-key repeat filter drops a quick second
 * press of the same key. Connection callbacks set or clear the open flag and are forwarded to the
 * sink. blockUntilBaseConnected waits on that flag from another thread until baseIsOpen sets it.
 */
#include "station/usb/basemanagement.h"
#include "support/logcapture.h"
#include "support/recordingbaseevents.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <thread>

namespace {

using boost::posix_time::microseconds;
using boost::posix_time::milliseconds;

TEST(BaseManagementTest, EveryAnswerDispatchesItsCommand)
{
    // Each answer string from the remote is paired with the one command the sink must record after
    // it; any code outside the table, lowercase letters included, must come out as Unrecognized.
    const std::pair<const char *, const char *> cases[] = {
        {"A", "StartStopSelect"}, {"B", "ShowResults"}, {"C", "Next"}, {"D", "Prev"},
        {"E", "SelectAnswer"},    {"--118811", "Left"}, {"ARROW_LEFT", "Left"},
        {"--228822", "Right"},    {"ARROW_RIGHT", "Right"}, {"--  88  ", "Up"},
        {"ARROW_UP", "Up"},       {"--008800", "Down"}, {"ARROW_DOWN", "Down"},
        {"--338833", "PrevBis"},  {"PREV", "PrevBis"}, {"--448844", "NextBis"},
        {"NEXT", "NextBis"},      {"LOGIN", "Unrecognized"}, {"UNKNOWN", "Unrecognized"},
        {"<uknown>", "Unrecognized"}, {"F", "Unrecognized"}, {"a", "Unrecognized"},
    };
    RecordingBaseEvents events;
    BaseManagement management(&events);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // Cleared for each case so the check sees only that answer's two events: the Received echo
        // and its command.
        events.clear();
        management.instructorRemoteCommandReceived("ABCDEF89", c.first);
        EXPECT_EQ(events.events(),
                  (std::vector<std::string>{std::string("Received:ABCDEF89:") + c.first, c.second}));
    }
}

TEST(BaseManagementTest, RepeatFilterCountsFromTheLastAcceptedPress)
{
    RecordingBaseEvents events;
    // The second argument sets the repeat window to 40 ms, so the 45 ms sleep below is enough to
    // leave it.
    BaseManagement management(&events, 40);
    LogCapture log;
    management.instructorRemoteCommandReceived("ABCDEF89", "A");
    management.instructorRemoteCommandReceived("ABCDEF89", "A"); // at once: a repeat
    management.instructorRemoteCommandReceived("ABCDEF89", "B"); // another key: accepted
    EXPECT_EQ(events.commands(), (std::vector<std::string>{"StartStopSelect", "ShowResults"}));
    // The dropped repeat is still echoed as received; only its command is held back, and the log
    // notes the double click.
    EXPECT_EQ(events.count("Received:ABCDEF89:A"), 2);
    EXPECT_TRUE(log.contains("Double click remote"));
    std::this_thread::sleep_for(std::chrono::milliseconds(45));
    management.instructorRemoteCommandReceived("ABCDEF89", "B");
    // The window runs from the B accepted earlier, not from the dropped A, so after the pause the
    // same key passes again.
    EXPECT_EQ(events.commands(), (std::vector<std::string>{"StartStopSelect", "ShowResults", "ShowResults"}));
}

TEST(BaseManagementTest, RepeatBoundIsBelowTheDoubleClickTime)
{
    RecordingBaseEvents events;
    BaseManagement management(&events);
    management.instructorRemoteCommandReceived("ABCDEF89", "A");
    const auto accepted = boost::posix_time::microsec_clock::local_time();
    // isRepeat measures from the stored press, which is a little earlier than accepted.
    EXPECT_FALSE(management.isRepeat(accepted + milliseconds(250), "A"));
    EXPECT_FALSE(management.isRepeat(accepted + milliseconds(400), "A"));
    // Together with the two checks above, this puts the default window between 200 and 250 ms
    // after the press.
    EXPECT_TRUE(management.isRepeat(accepted + milliseconds(200), "A"));
    // A time before the stored press still counts as a repeat, so a clock stepping back does not
    // let a second press through.
    EXPECT_TRUE(management.isRepeat(accepted - milliseconds(5), "A")); // a clock step back
    // The window is kept per key: another key at 50 ms is not a repeat.
    EXPECT_FALSE(management.isRepeat(accepted + milliseconds(50), "B"));
}

TEST(BaseManagementTest, OpenFlagFollowsTheConnectionEvents)
{
    RecordingBaseEvents events;
    BaseManagement management(&events);
    EXPECT_FALSE(management.isOpen());
    management.baseOpening();
    management.baseIsOpen();
    EXPECT_TRUE(management.isOpen());
    management.baseDisconnected();
    // A second disconnect is not merged away; both are forwarded, as the list below shows.
    management.baseDisconnected();
    EXPECT_FALSE(management.isOpen());
    management.baseIsOpen();
    // baseNotPluggedIn clears the open flag but forwards nothing to the sink.
    management.baseNotPluggedIn();
    EXPECT_FALSE(management.isOpen());
    management.basePingFailed();
    // The frequency callbacks are forwarded under the sink's own names, and the occupied text is
    // not part of the recorded event.
    management.frequenceFree();
    management.frequenceOccupied("Occupied");
    EXPECT_EQ(events.events(),
              (std::vector<std::string>{"baseOpening", "baseIsOpen", "baseDisconnected", "baseDisconnected",
                                        "baseIsOpen", "basePingFailed", "frequenciesAreFree",
                                        "frequenciesAreOccupied"}));
}

TEST(BaseManagementTest, ReaderWaitsUntilTheBaseOpens)
{
    RecordingBaseEvents events;
    BaseManagement management(&events);
    // Atomic because the reader thread writes it while the test thread reads it.
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        management.blockUntilBaseConnected();
        returned = true;
    });
    // The pause gives the reader time to reach the wait, so a return before baseIsOpen would show
    // here.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned);
    management.baseIsOpen();
    reader.join();
    EXPECT_TRUE(returned);
    // Open already: no wait at all.
    management.blockUntilBaseConnected();
}

} // namespace
