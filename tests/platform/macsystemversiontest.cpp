/*
 * Checks that a version text in the form the system reports is split into a version string with
 * major and minor numbers, and that App Nap is reported only from 10.9 onwards.
 */
#include "platform/macsystemversion.h"

#include <gtest/gtest.h>

TEST(MacSystemVersion, ParsesMajorAndMinorAndKnowsWhereAppNapExists)
{
    struct Case { const char *text; const char *version; int major; int minor; bool appNap; };
    // A version with no minor part gives zero for both numbers, and so does text without the space
    // after Version; a non-numeric minor still leaves the major.
    const Case cases[] = {
        {"Version 10.8.5 (Build 12F45)", "10.8.5", 10, 8, false},
        {"Version 10.9 (Build 13A603)", "10.9", 10, 9, true},
        {"Version 10.12.5 (Build 16F73)", "10.12.5", 10, 12, true},
        {"Version 11.0 (Build 20A2411)", "11.0", 11, 0, true},
        {"Version 11.7.10 (Build 20G1427)", "11.7.10", 11, 7, true},
        {"Version 14.2.1 (Build 23C71)", "14.2.1", 14, 2, true},
        {"Version 10 (Build 1)", "10", 0, 0, false},
        {"Version10.12", "", 0, 0, false},
        {"Version 10.x (Build 1)", "10.x", 10, 0, false},
        {"", "", 0, 0, false},
    };
    for (const Case &c : cases) {
        const MacSystemVersion v(QString::fromLatin1(c.text));
        EXPECT_EQ(v.version(), QString::fromLatin1(c.version)) << c.text;
        EXPECT_EQ(v.majorVersion(), c.major) << c.text;
        EXPECT_EQ(v.minorVersion(), c.minor) << c.text;
        EXPECT_EQ(v.hasAppNap(), c.appNap) << c.text;
    }
}
