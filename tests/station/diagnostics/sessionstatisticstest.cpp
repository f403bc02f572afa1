/*
 * Checks the two statistics dialogs over real history files: SessionStatistics fills its fields
 * when a session is picked from its list, looking the file up under the current course's
 * SessionData folder, and ActiveSessionStatistics loads one file directly and stays above other
 * windows.
 */
#include "settings/tallyosettings.h"
#include "station/diagnostics/activesessionstatistics.h"
#include "station/diagnostics/sessionstatistics.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTextEdit>

namespace {

QString text(const QWidget &dialog, const char *name)
{
    const auto *edit = dialog.findChild<QTextEdit *>(name);
    // An absent field gives <missing>, so a renamed widget fails the comparison rather than
    // dereferencing null.
    return edit ? edit->toPlainText() : QString("<missing>");
}

TEST(SessionStatisticsTest, ChoosingASessionFillsTheFields)
{
    TempWorkingFolder folder;
    const QString course = folder.filePath("Classes/Physics");
    folder.writeFile("Classes/Physics/SessionData/L2612140900.hex", "0111AA00\n023000050100000105\n023000050100000207\n");
    TallyoSettings settings;
    settings.setCurrentCoursePath(course);
    SessionStatistics dialog;
    EXPECT_EQ(dialog.windowTitle(), "Session Statistics");
    // Only the first session has a file; the second shows zeros when picked.
    dialog.setSessionList({"L2612140900", "L2612130900"}, &settings);
    ASSERT_EQ(dialog.findChild<QListWidget *>("listSessionWidget")->count(), 2);
    dialog.findChild<QListWidget *>("listSessionWidget")->setCurrentRow(0);
    EXPECT_EQ(text(dialog, "sessionName"), "L2612140900");
    EXPECT_EQ(text(dialog, "totalRxVotes"), "2");
    EXPECT_EQ(text(dialog, "sessionRxHostoryFile"), course + "/SessionData/L2612140900.hex");
    dialog.findChild<QListWidget *>("listSessionWidget")->setCurrentRow(1); // no file: zeros
    EXPECT_EQ(text(dialog, "totalRxVotes"), "0");
    // Null settings give an empty path even for a named session.
    EXPECT_TRUE(SessionStatistics::historyFilePath(nullptr, "x").isEmpty());
}

TEST(SessionStatisticsTest, ActiveDialogStaysOnTop)
{
    TempWorkingFolder folder;
    const QString path = folder.writeFile("S.hex", "0111AA00\n023000050100000101\n");
    ActiveSessionStatistics dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.windowTitle(), "Active Session Statistics");
    EXPECT_TRUE(dialog.findChild<QTextEdit *>("seqNumOfLosVotes")->isReadOnly());
    dialog.loadSessionStatisticsData("S", path);
    EXPECT_EQ(text(dialog, "totalCountedVotes"), "1");
    EXPECT_EQ(text(dialog, "totalCountedVotesAfterPollingStopped"), "0");
}

} // namespace
