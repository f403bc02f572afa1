/*
 * Tests Screenshot, which saves question and chart pictures as JPEG files under the course's
 * Images folder, named by session and question number. The fixture wires a Screenshot to settings
 * and a VoteSessionStack and supplies two labels as the widgets to grab. Saves finish in the
 * background, so each test calls waitForSaves before listing files. Cases cover file names, a
 * chart before any question, a deferred question picture, self-paced placeholders, a missing
 * course and failed saves.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "support/dialoganswerer.h"
#include "support/tempworkingfolder.h"
#include "votemodel/screenshot.h"
#include "votemodel/votesessionstack.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class ScreenshotTest : public ::testing::Test
{
protected:
    ScreenshotTest()
    {
        QDir().mkpath(folder.filePath("Course/Images"));
        settings.setCurrentCoursePath(folder.filePath("Course"));
        settings.setSessionName("L1501020905");
        chart.resize(200, 100);
        chart.setText("chart");
        toolbar.resize(50, 20);
        toolbar.show();
    }
    // A course folder that goes away while it is current, so saving fails.
    void useVanishedCourse()
    {
        QDir().mkpath(folder.filePath("NoSuchCourse"));
        settings.setCurrentCoursePath(folder.filePath("NoSuchCourse"));
        // The path stays set in the settings while the folder is gone, so each save there fails.
        QDir(folder.filePath("NoSuchCourse")).removeRecursively();
    }
    // Sorted by name, so expectations list chart files before question files.
    QStringList images() const
    {
        return QDir(folder.filePath("Course/Images")).entryList(QDir::Files, QDir::Name);
    }

    // Members are built in declaration order; stack and screenshot take the addresses of the
    // members above them.
    TempWorkingFolder folder;
    TallyoSettings settings;
    RecordingVoteEvents events;
    VoteSessionStack stack{&events, &settings, nullptr, nullptr};
    Screenshot screenshot{&settings, &stack};
    QLabel chart;
    QLabel toolbar;
};
}

TEST(ScreenshotNameTest, FileNames)
{
    // Question shots end in _Q and chart shots in _C, followed by the number.
    EXPECT_EQ(Screenshot::screenshotFileName("/c", "L1403101015", IScreenshot::QuestionShot, 3),
              "/c/Images/L1403101015_Q3.jpg");
    EXPECT_EQ(Screenshot::screenshotFileName("/c", "L1501020905", IScreenshot::ChartShot, 12),
              "/c/Images/L1501020905_C12.jpg");
}

TEST_F(ScreenshotTest, QuestionAndChartPictures)
{
    // A chart taken before any question was started writes nothing.
    screenshot.takeScreenshotChartWindow(&chart);
    screenshot.waitForSaves();
    EXPECT_TRUE(images().isEmpty());

    // Starting a question returns true and numbers it one past the sessions so far.
    EXPECT_TRUE(screenshot.takeScreenshotOnStart(&toolbar, false));
    EXPECT_EQ(screenshot.questionNumber(), 1);
    EXPECT_FALSE(screenshot.lastScreenshot().isNull());
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    screenshot.takeScreenshotChartWindow(&chart);
    screenshot.waitForSaves();
    EXPECT_EQ(images(), (QStringList{"L1501020905_C1.jpg", "L1501020905_Q1.jpg"}));
    EXPECT_EQ(QImage(folder.filePath("Course/Images/L1501020905_C1.jpg")).size(), chart.size());
}

TEST_F(ScreenshotTest, FrequencyAlertDefersTheSave)
{
    // After eleven sessions the next question is 12; with the alert flag the save is held back,
    // and the stored session name is used later although the settings change.
    for (int i = 0; i < 11; ++i)
        stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    EXPECT_FALSE(screenshot.takeScreenshotOnStart(&toolbar, true));
    screenshot.waitForSaves();
    EXPECT_TRUE(images().isEmpty());
    EXPECT_EQ(screenshot.questionNumber(), 12);
    EXPECT_EQ(screenshot.sessionName(), "L1501020905");
    settings.setSessionName("L9999999999");
    screenshot.takeScreenshotOnStartFromStoredData(&toolbar);
    screenshot.waitForSaves();
    EXPECT_EQ(images(), QStringList{"L1501020905_Q12.jpg"});
}

TEST_F(ScreenshotTest, SelfPacedChartsGetThePlaceholder)
{
    stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 3, 1, nullptr);
    QLabel second;
    second.resize(80, 40);
    // Three questions give three chart files, with a question file beside each.
    screenshot.takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(
        QMap<int, QLabel *>{{0, &chart}, {1, &chart}, {2, &second}, {3, &chart}});
    screenshot.waitForSaves();
    EXPECT_EQ(images(), (QStringList{"L1501020905_C1.jpg", "L1501020905_C2.jpg", "L1501020905_C3.jpg",
                                     "L1501020905_Q1.jpg", "L1501020905_Q2.jpg", "L1501020905_Q3.jpg"}));
    EXPECT_FALSE(Screenshot::placeholderPicture().isNull());
}

TEST_F(ScreenshotTest, NoCourseWritesNothing)
{
    TallyoSettings noCourse;
    VoteSessionStack noCourseStack{&events, &noCourse, nullptr, nullptr};
    Screenshot noCourseScreenshot{&noCourse, &noCourseStack};
    noCourseStack.newVoteSession(IVoteConstants::MultipleChoice, false);
    noCourseScreenshot.takeScreenshotChartWindow(&chart);
    noCourseScreenshot.waitForSaves();
    EXPECT_TRUE(images().isEmpty());
    // An empty course path counts as success with nothing written.
    EXPECT_TRUE(Screenshot::saveScreenshot(QString(), "L1", QImage(), IScreenshot::ChartShot, 1));
}

// A picture that cannot be saved used to end the application, and the
// class session's votes in memory with it.
TEST_F(ScreenshotTest, FailedSavesShowTheMessageOncePerRunAndTheSessionGoesOn)
{
    useVanishedCourse();
    stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    QStringList failed;
    // Called once per failed save with the full target path.
    screenshot.setFailureHandler([&](const QString &fileName) { failed << fileName; });
    DialogAnswerer answerer;
    // Two OK answers are queued, yet only one message box appears across both failures.
    answerer.answer(QDialogButtonBox::Ok);
    answerer.answer(QDialogButtonBox::Ok);
    screenshot.takeScreenshotChartWindow(&chart);
    screenshot.waitForSaves();
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 5000));
    EXPECT_EQ(failed.first(), folder.filePath("NoSuchCourse/Images/L1501020905_C1.jpg"));
    screenshot.takeScreenshotChartWindow(&chart);
    screenshot.waitForSaves();
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.size() == 2; }, 5000));
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains("Error writing to disk"));
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains("Unable to save screenshot."));
    EXPECT_TRUE(answerer.seenTexts().join(' ').contains("L1501020905_C1.jpg"));
    EXPECT_FALSE(answerer.seenTexts().join(' ').contains("must now close"));
}
