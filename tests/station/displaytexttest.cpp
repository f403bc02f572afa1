/*
 * Checks how DisplayText::forBaseDisplay prepares text for the base's front display: printable
 * ASCII is kept up to 16 characters, control characters such as ESC and NUL are dropped, accented
 * two-byte letters become their plain letter and longer multi-byte characters become one '?'.
 */
#include "station/usb/displaytext.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayTextTest, KeepsPrintableAsciiAndDropsTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Tallyo System", "Tallyo System"},
        {"    USB Base    ", "    USB Base    "},
        {"0:45        12", "0:45        12"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        {"line\r\nbreak\ttab", "linebreaktab"},
        {"\x1b[31mred", "[31mred"},
        {"\xc3\xa9t\xc3\xa9 na\xc3\xafve", "ete naive"},
        {"\xe2\x82\xac 5", "? 5"},
        {"\xf0\x9f\x98\x80!", "?!"},
        {std::string("a\0b", 3), "ab"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplayText::forBaseDisplay(c.first), c.second) << c.first;
}

} // namespace
