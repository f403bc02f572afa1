/*
 * Checks convertHexAsciiToChar, which maps a hex digit of either case to its value and any other
 * character to 0 with a logged warning. It also checks BufferToOut, which renders a 64-byte report
 * as lowercase hex bytes, each preceded by a space and without leading zeros, logs it under the
 * given title, and returns empty for a null buffer.
 */
#include "platform/hexconversion.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

TEST(HexConversionTest, DigitValues)
{
    const std::pair<unsigned char, unsigned char> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15},
                                                             {'a', 10}, {'f', 15}, {'g', 0}, {' ', 0}};
    LogCapture log;
    for (const auto &c : cases)
        EXPECT_EQ(convertHexAsciiToChar(c.first), c.second) << c.first;
    EXPECT_TRUE(log.contains("Invalid digit in convertHexAsciiToChar"));
}

TEST(HexConversionTest, ReportRendering)
{
    unsigned char report[64] = {0x00, 0x01, 0x17, 0xAB};
    LogCapture log;
    const QString text = BufferToOut(report, "The buffer to send:");
    EXPECT_TRUE(text.startsWith(" 0 1 17 ab 0 0"));
    // 64 spaces, one before each byte, show that all 64 bytes are rendered.
    EXPECT_EQ(text.count(' '), 64);
    EXPECT_TRUE(log.contains("The buffer to send:"));
    EXPECT_TRUE(BufferToOut(nullptr, "x").isEmpty());
}

} // namespace
