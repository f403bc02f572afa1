/*
 * Tests the command table: lookup of each command by type and value, the 64-byte reports it hands
 * to WriterBaseLoop, data length and readiness checks, and the text-to-display-code conversion.
 * Commands queue reports on the writer, and only a running writer thread delivers them to FakeHID.
 * Tests without that thread count queued reports instead.
 */
#include "fakehid.h"
#include "station/usb/specificationcollectiontallyo2586k14rev7.h"
#include "station/usb/sleeperboost.h"
#include "station/usb/writerbaseloop.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Expected report layout: byte 0 zero, byte 1 set to 1, byte 2 the command value, data from byte
// 3, and zero padding to 64 bytes.
std::vector<unsigned char> expectedReport(int value, std::vector<unsigned char> data)
{
    std::vector<unsigned char> report(64, 0);
    report[1] = 1;
    report[2] = static_cast<unsigned char>(value);
    std::copy(data.begin(), data.end(), report.begin() + 3);
    return report;
}

class CommandTableFixture : public ::testing::Test
{
protected:
    CommandTableFixture()
        : sleeper(SleeperBoost::Durations{1, 1, 1, 0, 0})
        , writer(&hid, &sleeper, 64)
        , table(&hid, &writer)
    {
    }

    FakeHID hid;
    SleeperBoost sleeper;
    WriterBaseLoop writer;
    SpecificationCollectionTallyo2586K14Rev7 table;
};

TEST_F(CommandTableFixture, KeysAndLookups)
{
    EXPECT_EQ(table.specificationDocumentNumber(), 775u);
    EXPECT_EQ(table.size(), 25u); // 26 additions, one value twice
    // Keys come out as type × 255 + value: 1 × 255 + 16 = 271 and 1 × 255 + 255 = 510.
    EXPECT_EQ(SpecificationCollectionTallyo2586K14Rev7::makeKey(1, 16), 271);
    EXPECT_EQ(SpecificationCollectionTallyo2586K14Rev7::makeKey(1, 255), 510);
    for (int value : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,
                      0x24, 0x25, 0x29, 0x2A, 0x2D, 0x2E, 0x30, 0x32, 0xFF}) {
        IUSBSpecifications *command = table.Command(1, value);
        ASSERT_NE(command, nullptr) << value;
        EXPECT_EQ(command->commandValue(), value);
    }
    EXPECT_EQ(table.Command(1, 0x10)->description(), "Set frequencies for communication with remote units");
    EXPECT_EQ(table.Command(1, 0x12)->description(), "Stop vote");
    LogCapture log;
    // An unknown type or value returns null and logs instead of throwing.
    EXPECT_EQ(table.Command(2, 16), nullptr);
    EXPECT_EQ(table.Command(1, 26), nullptr);
    EXPECT_TRUE(log.contains("Command not found: commandType = "));
}

TEST_F(CommandTableFixture, ReportBytesOfTheProtocolCommands)
{
    struct Case
    {
        int value;
        std::vector<unsigned char> data;
        bool noData;
    };
    // Several protocol calls share command value 0x17 and differ only by their data bytes.
    const Case cases[] = {
        {0x12, {}, true},                 // stopRFActivity
        {0x17, {0x01, 0x03, 0x07}, false}, // prepareStopVotes
        {0x17, {0x04}, false},            // queryBaseFirmwareVersion
        {0x17, {0x05}, false},            // clearBaseStatusInfo
        {0x18, {}, true},                 // resetBase
        {0x1E, {0xAB, 0xCD, 0xEF}, false}, // setInstructorRemoteId
        {0x1F, {}, true},                 // clearInstructorRemoteId
        {0x20, {}, true},                 // getInstructorRemoteId
        {0x32, {0x00, 0x04}, false},      // setEnabledCapabilities
    };
    hid.ready = true;
    std::thread writerThread([this] { writer.run(); });
    for (const Case &c : cases) {
        IUSBSpecifications *command = table.Command(1, c.value);
        std::vector<unsigned char> data = c.data;
        EXPECT_TRUE(c.noData ? command->sendCommand()
                             : command->sendCommand(data.data(), static_cast<unsigned char>(data.size())));
    }
    // Waits up to about a second for the writer thread to deliver every report before stopping it.
    for (int i = 0; i < 500 && hid.reports().size() < std::size(cases); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    writer.stop();
    writerThread.join();
    const auto reports = hid.reports();
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reports[i], expectedReport(cases[i].value, cases[i].data)) << i;
}

TEST_F(CommandTableFixture, DataLengthLimitAndReadiness)
{
    unsigned char data[61] = {};
    hid.ready = true;
    // Up to 60 data bytes are accepted; 61 is refused without queuing.
    EXPECT_TRUE(table.Command(1, 0x13)->sendCommand(data, 60));
    EXPECT_FALSE(table.Command(1, 0x13)->sendCommand(data, 61));
    EXPECT_EQ(writer.queuedReports(), 1u);
    // With the device not ready, sends fail both with and without data, and nothing more is
    // queued.
    hid.ready = false;
    EXPECT_FALSE(table.Command(1, 0x12)->sendCommand());
    EXPECT_FALSE(table.Command(1, 0x17)->sendCommand(data, 3));
    EXPECT_EQ(writer.queuedReports(), 1u);
}

TEST_F(CommandTableFixture, DisplayCodeOfWelcomeText)
{
    unsigned char out[8] = {};
    // Converts exactly eight characters into eight display code bytes; the string call succeeds
    // for this text even though convert() alone returns -1 for lowercase 'a'.
    EXPECT_TRUE(SpecificationCollectionTallyo2586K14Rev7::convertStdStringToChar("AB 1a_Z0", out));
    const unsigned char expected[8] = {0x8B, 0x8C, 0x80, 0x81, 0x80, 0xA9, 0xA4, 0x8A};
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(expected, expected + 8));
    EXPECT_EQ(SpecificationCollectionTallyo2586K14Rev7::convert('A'), 11);
    EXPECT_EQ(SpecificationCollectionTallyo2586K14Rev7::convert('a'), -1);
}

} // namespace
