/*
 * Checks that the working folder is the executable's folder with three trailing levels removed,
 * and that the App Nap controller holds one counted activity while asked and releases it.
 */
#include "platform/cocoaappnapcontroller.h"
#include "platform/workingfolder.h"

#include <gtest/gtest.h>

TEST(WorkingFolder, IsTheExecutableFolderCutThreeTimes)
{
    // A path with fewer than three levels to remove gives an empty folder.
    const struct { const char *exe; const char *folder; } cases[] = {
        {"/home/ann/Tallyo/tallyo.app/Contents/MacOS", "/home/ann/Tallyo"},
        {"/Applications/tallyo.app/Contents/MacOS", "/Applications"},
        {"/a/b", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkingFolder::fromExecutableDir(QString::fromLatin1(c.exe)), QString::fromLatin1(c.folder)) << c.exe;
}

TEST(CocoaAppNapController, HoldsTheActivityWhileAsked)
{
    const int before = CocoaAppNapController::heldActivities();
    {
        CocoaAppNapController controller(true);
        EXPECT_TRUE(controller.isActivityHeld());
        EXPECT_EQ(CocoaAppNapController::heldActivities(), before + 1);
        controller.resume(false);
        EXPECT_FALSE(controller.isActivityHeld());
        controller.resume(true);
    }
    // The shared count returns to its starting value once the controller is destroyed, even after
    // resume(true).
    EXPECT_EQ(CocoaAppNapController::heldActivities(), before);
}
