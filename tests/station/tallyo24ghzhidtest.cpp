/*
 * Tests the Tallyo24ghz HID station and the shared HID layer against FakeHidBus, whose fake bases
 * record each written report and answer requests from replies set per command byte. The fixture
 * adds one base before each test and opens it through tallyo_station_open, closing any handle in
 * TearDown. Other tests drive the transport directly and check the order in which
 * tallyo_station_enumerate lists older bases, the serial device named by TALLYO_SERIAL_DEVICE and
 * Tallyo24ghz HID bases. The last test checks the input report queue limit of an older-kind
 * device.
 */
#include "eventrecorder.h"
#include "stationtestenvironment.h"
#include "stationtesttexts.h"
#include "station/stationlib/tallyo24ghzhid.h"
#include "station/stationlib/tallyohid.h"
#include "support/basesimulator.h"
#include "support/fakehidbus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

using Bytes = FakeHidBase::Bytes;

class Tallyo24ghzHidTest : public ::testing::Test
{
protected:
    // open() asks for the same path, "hid24-1", that this base is added under.
    void SetUp() override { m_base = &m_bus.add(FakeHidBase::Kind::Hid24, "hid24-1"); }
    void TearDown() override
    {
        if (m_handle)
            tallyo_station_close(m_handle);
    }

    TallyoResult open()
    {
        return tallyo_station_open(EventRecorder::callback, &m_events, &m_handle,
                                   hidInfo(TALLYO_STATION_24GHZ_HID, "hid24-1"));
    }

    // Declared first, so the quick time-outs and lock folder exist before the bus and station and
    // are restored only after both are gone.
    StationTestEnvironment m_env;
    FakeHidBus m_bus;
    FakeHidBase *m_base = nullptr;
    EventRecorder m_events;
    TallyoStationHandle *m_handle = nullptr;
};

TEST_F(Tallyo24ghzHidTest, OpenSequenceAndCommandsTravelAsFrames)
{
    ASSERT_TRUE(open().ok);
    std::vector<std::string> sent;
    for (const auto &m : m_base->written())
        sent.push_back(hex(m));
    // Opening writes the same three requests as the serial transport, one report each; "14 03 FF
    // FF FF" is also what the serial login case sends when no instructor is given.
    EXPECT_EQ(sent, (std::vector<std::string>{"10 01 00", "53 01 00", "14 03 FF FF FF"}));

    TallyoFirmwareRev rev;
    m_base->setFirmware({0x03, 0x07, 0, 0});
    ASSERT_TRUE(tallyo_station_fw_rev_get(m_handle, &rev).ok);
    // Firmware bytes 03 07 come back unchanged with kind 1, the same kind the serial base reports.
    EXPECT_EQ(rev.kind, 1);
    EXPECT_EQ(rev.bytes[0], 0x03);
    EXPECT_EQ(rev.bytes[1], 0x07);

    // A request answered with the wrong length is an I/O failure.
    m_base->setReply({0x16}, {{0x02, 0x16, 0x01, 0x00, 0x0A}});
    EXPECT_EQ(tallyo_station_fw_rev_get(m_handle, &rev).error, TALLYO_ERR_IO);
}

TEST_F(Tallyo24ghzHidTest, RefusedOpenLeavesTheDeviceClosed)
{
    // A BB answer to the 10 request, where the transport test below accepts an AA answer, makes
    // open fail with TALLYO_ERR_CMD_NAK; no handle and no open device may be left behind.
    m_base->setReply({0x10}, {{0x02, 0xBB, 0x01, 0x10, 0x0A}});
    EXPECT_EQ(open().error, TALLYO_ERR_CMD_NAK);
    EXPECT_EQ(m_handle, nullptr);
    EXPECT_FALSE(m_base->isOpen());

    m_base->clearReplies();
    // If the device cannot be made non-blocking, open reports TALLYO_ERR_DEVICE_NOT_FOUND and
    // again closes the device.
    m_base->setNonblockingFails(true);
    EXPECT_EQ(open().error, TALLYO_ERR_DEVICE_NOT_FOUND);
    EXPECT_FALSE(m_base->isOpen());
}

TEST_F(Tallyo24ghzHidTest, ReportsThatAreNotFramesBecomeRawRecords)
{
    ASSERT_TRUE(open().ok);
    // Only this first report is a whole frame: the next one lacks the 02 start byte and the one
    // after ends in 0B instead of 0A.
    m_base->queueReport({0x02, 0x20, 0x05, 0x42, 0x11, 0x22, 0x33, 0x01, 0x0A});
    m_base->queueReport({0x00, 0x20, 0x05});
    m_base->queueReport({0x02, 0x20, 0x05, 0x42, 0x11, 0x22, 0x33, 0x01, 0x0B});
    ASSERT_TRUE(m_events.waitForCount(3, 2000));
    const auto events = m_events.events();
    EXPECT_EQ(events[0].type, TALLYO_EVENT_VOTE_KEY);
    EXPECT_EQ(events[0].data.key.code, TALLYO_KEY_B);
    for (int i : {1, 2}) {
        EXPECT_EQ(events[i].type, TALLYO_EVENT_RAW);
        EXPECT_EQ(events[i].data.raw.reason, TALLYO_RAW_BAD_FRAME);
        // Raw records carry the full 64-byte report length even though fewer bytes were queued.
        EXPECT_EQ(events[i].data.raw.length, 64);
    }
}

TEST_F(Tallyo24ghzHidTest, TransportLimitsAndReplyMatching)
{
    Tallyo24ghzHid *transport = tallyo24ghz_hid_create();
    ASSERT_TRUE(tallyo24ghz_hid_open(transport, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr));
    uint8_t message[64] = {0x14, 0x03, 1, 2, 3};
    uint8_t reply[64];
    int length = 0;
    // A 63-byte message is refused with TYO_INVALID before anything is written; the 5- and 2-byte
    // sends below go through.
    EXPECT_EQ(tallyo24ghz_hid_send_msg(transport, message, 63, 100, reply, &length, 64),
              TYO_INVALID);
    m_base->setReply({0x14}, {{0x02, 0xAA, 0x01, 0x14, 0x0A}});
    EXPECT_EQ(tallyo24ghz_hid_send_msg(transport, message, 5, 1000, reply, &length, 64), TYO_OK);
    // The reply frame 02 AA 01 14 0A comes back without its 02 start and 0A end: three bytes, AA
    // 01 14.
    EXPECT_EQ(length, 3);
    EXPECT_EQ(reply[0], 0xAA);
    // An empty reply list keeps the base silent on 15, which the 50 ms send below waits out as
    // TYO_TIMEOUT.
    m_base->setReply({0x15}, {});
    // With a time-out of 0 and no reply buffer, the call returns TYO_OK without waiting for any
    // reply.
    EXPECT_EQ(tallyo24ghz_hid_send_msg(transport, message + 0, 2, 0, nullptr, nullptr, 0), TYO_OK);
    message[0] = 0x15;
    EXPECT_EQ(tallyo24ghz_hid_send_msg(transport, message, 2, 50, reply, &length, 64), TYO_TIMEOUT);
    // A failing write is reported as TYO_IO, not as a time-out.
    m_base->setWriteFails(true);
    EXPECT_EQ(tallyo24ghz_hid_send_msg(transport, message, 2, 50, reply, &length, 64), TYO_IO);
    tallyo24ghz_hid_destroy(transport);
}

TEST(TallyoEnumerateTest, OlderBasesFirstThenSerialThenHid)
{
    StationTestEnvironment env;
    const char *saved = std::getenv("TALLYO_SERIAL_DEVICE");
    const std::string savedValue = saved ? saved : "";
    // Cleared so the first enumeration sees no serial device; the caller's value is put back at
    // the end of the test.
    unsetenv("TALLYO_SERIAL_DEVICE");
    FakeHidBus bus;
    // With an empty bus and no serial device, enumeration returns null, and freeing a null list
    // must be accepted.
    EXPECT_EQ(tallyo_station_enumerate(), nullptr);
    tallyo_station_enumerate_free(nullptr);

    BaseSimulator sim;
    ASSERT_TRUE(sim.start());
    setenv("TALLYO_SERIAL_DEVICE", sim.slavePath().c_str(), 1);
    bus.add(FakeHidBase::Kind::Hid24, "hid24-a");
    bus.add(FakeHidBase::Kind::Older, "older-a");
    bus.add(FakeHidBase::Kind::Older, "older-b");

    TallyoStationList *list = tallyo_station_enumerate();
    std::vector<std::pair<int, std::string>> found;
    // Each node's kind mirrors info.kind; serial nodes hold a wide-character path, converted back
    // here for comparison, while HID nodes hold a narrow one.
    for (TallyoStationList *node = list; node; node = node->next) {
        EXPECT_EQ(node->kind, node->info.kind);
        if (node->kind == TALLYO_STATION_24GHZ_SERIAL) {
            char path[TALLYO_PATH_SIZE];
            std::wcstombs(path, node->info.path.serial, sizeof path);
            found.emplace_back(node->kind, path);
        } else {
            found.emplace_back(node->kind, node->info.path.hid);
        }
    }
    tallyo_station_enumerate_free(list);
    // Older bases come first in the order they were added, then the serial device, then the
    // Tallyo24ghz HID base, although hid24-a was added before the older ones.
    const std::vector<std::pair<int, std::string>> expected = {
        {TALLYO_STATION_2_HID, "older-a"},
        {TALLYO_STATION_2_HID, "older-b"},
        {TALLYO_STATION_24GHZ_SERIAL, sim.slavePath()},
        {TALLYO_STATION_24GHZ_HID, "hid24-a"}};
    EXPECT_EQ(found, expected);
    if (saved)
        setenv("TALLYO_SERIAL_DEVICE", savedValue.c_str(), 1);
    else
        unsetenv("TALLYO_SERIAL_DEVICE");
}

TEST(TallyoHidQueueTest, ReportsBeyondTheLimitDropTheOldest)
{
    FakeHidBus bus;
    FakeHidBase &base = bus.add(FakeHidBase::Kind::Older, "queue");
    hid_device *device = tallyo_hid_open_device(0x1881, 0x0150, "queue");
    ASSERT_NE(device, nullptr);
    size_t limit = 0;
    ASSERT_EQ(tallyo_hid_get_input_report_queue_limit(device, &limit), 0);
    // The default queue limit is 32 reports, so queueing 40 must lose eight.
    EXPECT_EQ(limit, 32u);
    for (int i = 0; i < 40; ++i)
        base.queueReport({static_cast<uint8_t>(i)});
    unsigned char report[64];
    ASSERT_EQ(tallyo_hid_read_report(device, report, sizeof report, 10), 64);
    EXPECT_EQ(report[0], 8) << "the eight oldest reports were dropped";
    int read = 1;
    while (tallyo_hid_read_report(device, report, sizeof report, 0) > 0)
        ++read;
    // 32 in all: the first read above plus 31 in the loop, which stops at the first zero-wait read
    // that returns 0 or less.
    EXPECT_EQ(read, 32);

    // Raised to 8192, the queue keeps all 100 reports.
    ASSERT_EQ(tallyo_hid_set_input_report_queue_limit(device, 8192), 0);
    for (int i = 0; i < 100; ++i)
        base.queueReport({static_cast<uint8_t>(i)});
    read = 0;
    while (tallyo_hid_read_report(device, report, sizeof report, 0) > 0)
        ++read;
    EXPECT_EQ(read, 100);

    base.queueReport({0x77});
    base.unplug();
    // Once unplugged, the read fails with -1 even though the 77 report was queued before.
    EXPECT_EQ(tallyo_hid_read_report(device, report, sizeof report, 10), -1);
    tallyo_hid_close_device(device);
    EXPECT_EQ(tallyo_hid_get_input_report_queue_limit(device, &limit), -1);
}
