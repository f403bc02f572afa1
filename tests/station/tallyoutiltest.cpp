/*
 * Tests small helpers of the station library: error names, the mapping from layer codes to station
 * errors, hex formatting, the remote-id check byte, the event object, the millisecond clock and
 * the default timeouts. Each test calls the helpers directly. The timeout test saves and restores
 * the global timeouts so later tests see the values they started with.
 */
#include "station/stationlib/tallyointernal.h"
#include "station/stationlib/tallyostation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

TEST(TallyoUtilTest, ErrorTextsMatchTheirCodes)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {{0, "TALLYO_ERR_NONE"},
                 {1, "TALLYO_ERR_INVALID_PARAM"},
                 {2, "TALLYO_ERR_INVALID_VALUE"},
                 {3, "TALLYO_ERR_INVALID_STATE_CHANGE"},
                 {4, "TALLYO_ERR_TIMEOUT"},
                 {5, "TALLYO_ERR_DEVICE_NOT_FOUND"},
                 {6, "TALLYO_ERR_IO"},
                 {7, "TALLYO_ERR_CMD_NAK"},
                 {8, "TALLYO_ERR_STATE_CONFLICT"},
                 {9, "TALLYO_ERR_DATA_CONFLICT"},
                 {10, "TALLYO_ERR_DATA_ALLOC"},
                 {11, "TALLYO_ERR_DEVICE_IN_USE"},
                 {12, "TALLYO_ERR_UNKNOWN"},
                 {-1, "TALLYO_ERR_UNKNOWN"}};
    for (const auto &c : cases)
        EXPECT_STREQ(tallyo_error_get_message(c.code), c.text) << c.code;
    // The exported function table points error_get_message at the same function and leaves
    // reserved null.
    EXPECT_EQ(tallyo.error_get_message, &tallyo_error_get_message);
    EXPECT_EQ(tallyo.reserved, nullptr);
}

TEST(TallyoUtilTest, LayerCodesMapToStationErrors)
{
    // The index is the layer code; codes 1, 3 and 7 all become TALLYO_ERR_IO (6).
    const int expected[] = {0, 6, 4, 6, 1, 10, 5, 6, 7, 8, 9, 11};
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(tyo_layer_to_error(code), expected[code]) << code;
    // Codes past the table also fall back to IO.
    EXPECT_EQ(tyo_layer_to_error(12), TALLYO_ERR_IO);
    EXPECT_EQ(tyo_layer_to_error(200), TALLYO_ERR_IO);
}

TEST(TallyoUtilTest, FormatHexGroupsSixteenBytesWithoutTrailingBlank)
{
    uint8_t data[17];
    for (int i = 0; i < 17; ++i)
        data[i] = static_cast<uint8_t>(i * 0x11);
    char text[128];
    // The prefix comes before each group of sixteen, and no blank follows the last byte of a group
    // or of the data.
    tallyo_format_hex(text, sizeof text, "\n", data, sizeof data);
    EXPECT_STREQ(text, "\n00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n10");

    char small[6];
    // Six bytes hold the five characters "00 11" plus the terminator; a third entry does not fit.
    tallyo_format_hex(small, sizeof small, "", data, sizeof data);
    EXPECT_STREQ(small, "00 11");
    tallyo_format_hex(small, sizeof small, "", data, 0);
    EXPECT_STREQ(small, "");
}

TEST(TallyoUtilTest, RemoteIdCheckByteIsXorOfTheFirstThree)
{
    // 0x11 ^ 0x22 ^ 0x33 is 0x00, so 0x99 fails the check until write stores 0x00 in the fourth
    // byte.
    uint8_t id[4] = {0x11, 0x22, 0x33, 0x99};
    EXPECT_FALSE(tallyo_remote_id_checksum_validate(id));
    EXPECT_EQ(tallyo_remote_id_checksum_write(id), 0x00);
    EXPECT_TRUE(tallyo_remote_id_checksum_validate(id));
    uint8_t other[4] = {0xA1, 0x0F, 0x30, 0};
    EXPECT_EQ(tallyo_remote_id_checksum_write(other), 0xA1 ^ 0x0F ^ 0x30);
}

TEST(TallyoUtilTest, EventWaitHonoursSignalAndTimeOut)
{
    TallyoEvent *event = tallyo_event_create();
    ASSERT_NE(event, nullptr);
    // A fresh event is unsignalled, and a zero wait returns at once.
    EXPECT_FALSE(tallyo_event_wait(event, 0));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(tallyo_event_wait(event, 30));
    // A 25 ms lower bound leaves some slack under the 30 ms timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(25));

    tallyo_event_signal(event);
    // Waiting does not consume the signal; only reset clears it.
    EXPECT_TRUE(tallyo_event_wait(event, 0));
    EXPECT_TRUE(tallyo_event_wait(event, 5000));
    tallyo_event_reset(event);
    EXPECT_FALSE(tallyo_event_wait(event, 0));

    std::thread signaller([event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tallyo_event_signal(event);
    });
    // The other thread's signal after about 10 ms must end this wait, whose timeout is 0xFFFFFFFF.
    EXPECT_TRUE(tallyo_event_wait(event, 0xFFFFFFFFu));
    signaller.join();
    tallyo_event_destroy(event);
}

TEST(TallyoUtilTest, TimeIsWallClockMilliseconds)
{
    const uint64_t now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count());
    const uint32_t got = tallyo_time_ms_get();
    // The 32-bit unsigned difference stays correct when the truncated millisecond count wraps, and
    // anything up to 50 ms later passes.
    EXPECT_LE(static_cast<uint32_t>(got - static_cast<uint32_t>(now)), 50u);
}

TEST(TallyoUtilTest, TimeoutsDefaultAndRestore)
{
    TallyoTimeouts saved;
    tallyo_timeouts_get(&saved);
    // Null restores the defaults checked below.
    tallyo_timeouts_set(nullptr);
    TallyoTimeouts defaults;
    tallyo_timeouts_get(&defaults);
    EXPECT_EQ(defaults.command_ms, 5000);
    EXPECT_EQ(defaults.frame_ms, 2000);
    EXPECT_EQ(defaults.input_wait_ms, 100);
    EXPECT_EQ(defaults.command_gap_ms, 40);
    EXPECT_EQ(defaults.display_gap_ms, 50);
    EXPECT_EQ(defaults.open_delay_ms, 50);
    // Puts back the values read at the start.
    tallyo_timeouts_set(&saved);
}
