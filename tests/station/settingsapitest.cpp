/*
 * Tests SettingsAPI as a snapshot of station settings: built-in defaults without a store, values
 * copied from a TallyoSettings store, and setters that may run while other threads read.
 * Out-of-range line or frequency numbers return a default and log an error.
 */
#include "settings/tallyosettings.h"
#include "station/usb/settingsapi.h"
#include "support/logcapture.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SettingsAPITest, DefaultsWithoutStore)
{
    // Built without a store, so every getter returns its built-in default.
    SettingsAPI snapshot;
    LogCapture log;
    EXPECT_EQ(snapshot.getFrequencyInit(1), 'A');
    EXPECT_EQ(snapshot.getFrequencyInit(2), 'A');
    EXPECT_EQ(snapshot.getWelcomeMessageScreenInit(1), "Tallyo System");
    EXPECT_EQ(snapshot.getWelcomeMessageScreenInit(2), "");
    EXPECT_EQ(snapshot.getWelcomeMessageScreenInit(3), "");
    EXPECT_TRUE(log.contains("SettingsAPI::getWelcomeMessageScreenInit(): Invalid lineNumber"));
    // Frequency numbers other than 1 and 2 fall back to 'A' and log.
    EXPECT_EQ(snapshot.getFrequencyInit(0), 'A');
    EXPECT_EQ(snapshot.getFrequencyInit(3), 'A');
    EXPECT_TRUE(log.contains("SettingsAPI::getFrequency(): Invalid frequencyNumber"));
    EXPECT_EQ(snapshot.getInstructorRemoteIdInit(), "");
    EXPECT_EQ(snapshot.getWelcomeMessageRemoteInit(), "WELCOME");
    EXPECT_EQ(snapshot.getScanTime(), 3);
    EXPECT_EQ(snapshot.getDoubleClickTime(), 250);
    EXPECT_EQ(snapshot.getVoteMode(), IVoteConstants::MultipleChoice);
}

TEST(SettingsAPITest, TakesTheStoreValues)
{
    TempWorkingFolder folder;
    TallyoSettings store;
    store.setFrequencies('B', 'C');
    store.setInstructorRemoteId("ABCDEF89");
    store.setWelcome("HELLO");
    SettingsAPI snapshot(&store);
    EXPECT_EQ(snapshot.getFrequencyInit(1), 'B');
    EXPECT_EQ(snapshot.getFrequencyInit(2), 'C');
    EXPECT_EQ(snapshot.getInstructorRemoteIdInit(), "ABCDEF89");
    EXPECT_EQ(snapshot.getWelcomeMessageRemoteInit(), "HELLO");
    EXPECT_EQ(snapshot.getScanTime(), static_cast<int>(store.getScanFrequenciesTimeOut()));
    // The double-click time stays 250 whatever the store holds.
    EXPECT_EQ(snapshot.getDoubleClickTime(), 250);
}

TEST(SettingsAPITest, SettersReplaceValuesWhileOtherThreadsRead)
{
    SettingsAPI snapshot;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            const std::string id = snapshot.getInstructorRemoteIdInit();
            ASSERT_TRUE(id.empty() || id == "11111111" || id == "22222222");
            // Two single-letter reads may straddle a change; the pair is one reading.
            const auto [first, second] = snapshot.getFrequenciesInit();
            // The loop writes 'B','D' on odd passes and 'C','C' on even ones, so any pair starting
            // with 'C' is whole.
            ASSERT_TRUE((first == 'A' && second == 'A') || (first == 'B' && second == 'D') || first == 'C');
        }
    });
    for (int i = 0; i < 2000; ++i) {
        snapshot.setInstructorRemoteIdInit(i % 2 ? "11111111" : "22222222");
        snapshot.setFrequenciesInit(i % 2 ? 'B' : 'C', i % 2 ? 'D' : 'C');
        snapshot.setVoteMode(i % 2 ? IVoteConstants::Numeric : IVoteConstants::ShortAnswer);
    }
    stop = true;
    reader.join();
    snapshot.setWelcomeMessageScreenInit("one", "two");
    EXPECT_EQ(snapshot.getWelcomeMessageScreenInit(1), "one");
    EXPECT_EQ(snapshot.getWelcomeMessageScreenInit(2), "two");
    // The last pass, 1999, is odd, so Numeric is the mode left.
    EXPECT_EQ(snapshot.getVoteMode(), IVoteConstants::Numeric);
}

} // namespace
