/*
 * Tests ProtocolTallyo on top of a FakeHID that records each call as text. The fixture wires the
 * fake into WriterBaseLoop, the command table and ProtocolTallyo with a SettingsAPI snapshot.
 * Tests set the fake's flags (ready, attached, result, base type, throw switches) and check return
 * values, the recorded call list, reports queued by the writer, and the error log written under
 * the temporary working folder.
 */
#include "fakehid.h"
#include "station/usb/protocoltallyo.h"
#include "station/usb/settingsapi.h"
#include "station/usb/sleeperboost.h"
#include "station/usb/specificationcollectiontallyo2586k14rev7.h"
#include "station/usb/writerbaseloop.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

namespace {

const char kValidId[] = "ABCDEF89"; // AB ^ CD ^ EF = 89
// Same bytes as kValidId but a check byte that is not their XOR, so it fails ID validation.
const char kBadCheckId[] = "ABCDEF00";

class ProtocolFixture : public ::testing::Test
{
protected:
    // Short sleeper durations keep the protocol's pauses near zero in tests.
    ProtocolFixture()
        : sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0})
        , writer(&hid, &sleeper, 64)
        , table(&hid, &writer)
        , protocol(&sleeper, &table, &settings)
    {
    }

    // Copies the fake's call log and reports whether any entry equals name exactly, including its
    // arguments.
    bool called(const std::string &name) const
    {
        const auto calls = hid.calls();
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    TempWorkingFolder folder;
    FakeHID hid;
    SleeperBoost sleeper;
    WriterBaseLoop writer;
    SpecificationCollectionTallyo2586K14Rev7 table;
    SettingsAPI settings;
    ProtocolTallyo protocol;
};

// Each frequency letter must be an uppercase A to D, and scan time must be 1 to 30 seconds. Any
// invalid input is rejected before any HID call, and a valid one makes exactly one call.
TEST_F(ProtocolFixture, FrequencyLettersAndScanTimeAreValidatedFirst)
{
    struct Case
    {
        unsigned char first, second;
        unsigned int seconds;
        bool lettersValid;
    };
    const Case cases[] = {{'A', 'D', 1, true}, {'B', 'C', 30, true}, {'E', 'A', 5, false},
                          {'a', 'B', 5, false}, {'A', '@', 5, false}, {'A', 'B', 0, true}, {'A', 'B', 31, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, char(c.first)) + char(c.second) + " " + std::to_string(c.seconds));
        // A scan also needs valid letters, so for 'E','A' with 5 seconds it is refused even though
        // the time is in range.
        const bool scanValid = c.lettersValid && c.seconds >= 1 && c.seconds <= 30;
        hid.clear();
        EXPECT_EQ(protocol.setFrequencies(c.first, c.second, true), c.lettersValid);
        EXPECT_EQ(hid.calls().size(), c.lettersValid ? 1u : 0u);
        hid.clear();
        EXPECT_EQ(protocol.soundFrequencies(c.first, c.second, c.seconds), scanValid);
        EXPECT_EQ(hid.calls().size(), scanValid ? 1u : 0u);
    }
    hid.clear();
    EXPECT_FALSE(protocol.setFrequencies('E', 'A', true));
    EXPECT_FALSE(protocol.soundFrequencies('A', 'B', 31));
    EXPECT_TRUE(hid.calls().empty());
}

TEST_F(ProtocolFixture, StartVotesRecordsTheModeEvenWhenRefused)
{
    // The fake fails the call, yet the protocol still calls it and stores the mode in settings
    // first.
    hid.result = false;
    EXPECT_FALSE(protocol.startVotes(IVoteConstants::ShortAnswer, 0, 0));
    EXPECT_EQ(settings.getVoteMode(), IVoteConstants::ShortAnswer);
    EXPECT_TRUE(called("startVotes 104 0 0"));
}

TEST_F(ProtocolFixture, InstructorIdRules)
{
    hid.ready = true;
    // A well-formed ID, "0" and the empty string are all accepted, and each queues one report; a
    // bad check byte queues nothing.
    EXPECT_TRUE(protocol.setSmartInstructorRemoteId(kValidId));
    EXPECT_TRUE(protocol.setSmartInstructorRemoteId("0"));
    EXPECT_TRUE(protocol.setSmartInstructorRemoteId(""));
    EXPECT_EQ(writer.queuedReports(), 3u);
    EXPECT_FALSE(protocol.setSmartInstructorRemoteId(kBadCheckId));
    EXPECT_EQ(writer.queuedReports(), 3u);

    // Login still goes ahead with an invalid ID, without the instructor.
    EXPECT_TRUE(protocol.startLogin(kBadCheckId));
    // The lowercase ID reaches the base in uppercase, and the invalid one logs in with "none".
    EXPECT_TRUE(protocol.startLogin("abcdef89"));
    EXPECT_TRUE(called("enterLogin none"));
    EXPECT_TRUE(called("enterLogin ABCDEF89"));

    // With the device detached, each call stops after its connection check and makes no other HID
    // call.
    hid.attached = false;
    hid.clear();
    EXPECT_FALSE(protocol.setInstructorRemoteId(kValidId));
    EXPECT_FALSE(protocol.setWelcomeMessage("HELLO"));
    EXPECT_EQ(hid.calls(), (std::vector<std::string>{"isDeviceConnected", "isDeviceConnected"}));
}

TEST_F(ProtocolFixture, SerialBaseSkipsTheRawTableCommands)
{
    hid.ready = true;
    // On the serial base kind, these commands fail without queuing anything, while resetBase()
    // still succeeds.
    hid.setUsbBaseType(TALLYO_STATION_24GHZ_SERIAL);
    EXPECT_FALSE(protocol.setSmartInstructorRemoteId(""));
    EXPECT_FALSE(protocol.stopRFActivity());
    EXPECT_FALSE(protocol.getInstructorRemoteId());
    EXPECT_FALSE(protocol.clearInstructorRemoteId());
    EXPECT_FALSE(protocol.prepareStopVotes());
    EXPECT_FALSE(protocol.queryBaseFirmwareVersion());
    EXPECT_FALSE(protocol.clearBaseStatusInfo());
    EXPECT_FALSE(protocol.setEnabledCapabilities());
    EXPECT_TRUE(protocol.resetBase());
    EXPECT_EQ(writer.queuedReports(), 0u);
    // Without the raw device every kind fails these.
    hid.setUsbBaseType(TALLYO_STATION_2_HID);
    hid.ready = false;
    EXPECT_FALSE(protocol.setInstructorRemoteId(kValidId));
    EXPECT_FALSE(protocol.clearInstructorRemoteId());
    EXPECT_FALSE(protocol.stopRFActivity());
}

TEST_F(ProtocolFixture, OpenSequenceRestoresTheSnapshot)
{
    settings.setFrequenciesInit('B', 'D');
    settings.setInstructorRemoteIdInit(kValidId);
    settings.setWelcomeMessageScreenInit("Tallyo System", "line two");
    EXPECT_TRUE(protocol.openBase());
    // Opening closes and reopens the device, then replays the snapshot in this order: frequencies,
    // stop votes, login with the instructor ID, and both welcome lines.
    EXPECT_EQ(hid.calls(), (std::vector<std::string>{"close", "open", "isConnected", "setFrequencies BD",
                                                      "stopVotes 102", "isDeviceConnected", "enterLogin ABCDEF89",
                                                      "display1 Tallyo System", "display2 line two"}));
}

TEST_F(ProtocolFixture, OpenFailsWhenTheBaseDoesNotOpen)
{
    hid.result = false;
    EXPECT_FALSE(protocol.openBase());
    // A failed open stops the sequence right after open, with no connection check.
    EXPECT_EQ(hid.calls(), (std::vector<std::string>{"close", "open"}));
}

// Each caught exception makes the call return false and writes a warning line naming the method;
// unknown exceptions are logged as catch(...).
TEST_F(ProtocolFixture, ExceptionsBecomeFalseAndAnErrorLogLine)
{
    hid.throwOnRead = true;
    TallyoEventData event{};
    bool got = false;
    unsigned char report[64] = {};
    EXPECT_FALSE(protocol.readDeviceTimeOut(report, 64, &event, &got, 1000));
    hid.throwOnRead = false;
    // This only succeeds if the earlier throw released the device lock.
    EXPECT_TRUE(protocol.readDeviceTimeOut(report, 64, &event, &got, 1000)); // mutex free again
    hid.throwOther = true;
    EXPECT_FALSE(protocol.stopVotes(IVoteConstants::MultipleChoice, 0, 0));
    EXPECT_FALSE(protocol.openBase());
    QFile log(folder.filePath("errorlog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Warning: ProtocolTallyo::readDeviceTimeOut(): error=device gone at "));
    EXPECT_TRUE(text.contains("Warning: ProtocolTallyo::stopVotes(): error=catch(...) at "));
    EXPECT_TRUE(text.contains("Warning: ProtocolTallyo::openBase(): error=catch(...) at "));
}

TEST_F(ProtocolFixture, DisplayLinesAreReducedToWhatTheDisplayShows)
{
    // In this example the UTF-8 é becomes e, the control bytes 0x01 and ESC are removed, and the
    // exclamation marks are dropped before the line is sent.
    EXPECT_TRUE(protocol.PrintToScreenDevice("Caf\xc3\xa9 \x01\x1b[2J answers!!", 1));
    EXPECT_TRUE(called("display1 Cafe [2J answers"));
}

} // namespace
