/*
 * Checks that LMSConfig, given a folder, finds Resources/LMS_Wizard.xml and reports the Type of
 * the first CMS element, passing over other elements before it.
 */
#include "roster/lmsconfig.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

TEST(LMSConfig, LmsTypeOfTheFirstConnection)
{
    TempWorkingFolder folder;
    // Rows run in order against one folder, so the first sees no file yet and each later row
    // overwrites the one before. The second row's first Type comes back trimmed and upper-cased,
    // the third row's exactly as written, and a file without a CMS element gives empty text.
    const struct { const char *content; bool exists; const char *type; } cases[] = {
        {nullptr, false, ""},
        {"<W><CmsInfo/><CMS Type=\" moodle \"/><CMS Type=\"BB\"/></W>", true, "MOODLE"},
        {"<W><CMS Type=\" Blackboard \"/></W>", true, " Blackboard "},
        {"<W><CmsInfo/></W>", true, ""},
    };
    for (const auto &c : cases) {
        if (c.content)
            folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), c.content);
        LMSConfig config(QStringLiteral("./"));
        EXPECT_EQ(config.doesFileExist(), c.exists);
        EXPECT_EQ(config.getLmsType(), QString::fromLatin1(c.type)) << (c.content ? c.content : "(none)");
    }
}
